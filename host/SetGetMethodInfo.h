// SetGetMethodInfo: what the four methods of "krsetget" share: their class, an owned name and an
// owned signature, and dispatch on no argument.
#pragma once

#include <memory>
#include <string>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

class COSClass;

class SetGetMethodInfo : public COSMethodInfo {
public:
    SetGetMethodInfo(COSClass* cls, const char* name, std::unique_ptr<COSMethodSignature> signature);
    ~SetGetMethodInfo() override;

    const char* getName() const override { return name_.c_str(); }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    bool isFirstArgDispatch() const override { return false; }

protected:
    COSClass* getClass() const { return class_; }

private:
    COSClass* class_;
    std::string name_;
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
