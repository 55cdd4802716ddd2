// EnumerationCharConversionMI: char of an enumeration, the member's name.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/InheritedMethodInfo.h>

#include "classes/Forward.h"

namespace tesk {

/// A scalar gives its member's name; any other array its size and the class
/// name. Owns its signature: one input of the class's own type, one output
/// of type "string".
class EnumerationCharConversionMI : public InheritedMethodInfo {
public:
    explicit EnumerationCharConversionMI(COSClassI* cls);
    ~EnumerationCharConversionMI() override;

    const char* getName() const override { return "char"; }
    const char* getDescription() const override { return "Char conversion for enumeration classes"; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    /// Output 0 holds a text from utStrdup that the caller frees.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

private:
    COSClassI* cls_;
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
