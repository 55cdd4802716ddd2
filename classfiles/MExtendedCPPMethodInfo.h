// MExtendedCPPMethodInfo: a method written in the environment's language for a class built
// inside the library.
#pragma once

#include "classfiles/MScopedMethodInfo.h"

namespace tesk {

class COSClass;

/// Found in the class folders of its class's name, taking any inputs and giving any outputs; its
/// class outlives it.
class MExtendedCPPMethodInfo : public MScopedMethodInfo {
public:
    /// Looked up under its own name.
    MExtendedCPPMethodInfo(COSString name, COSClass* classObject);

    /// Looks again only when the path moved or no file of the function is held.
    void init() override;
    const char* getClassName() const override;

    COSClass* getClassObject() const { return classObject_; }

private:
    COSClass* classObject_ = nullptr;
};

} // namespace tesk
