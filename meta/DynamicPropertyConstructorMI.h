// DynamicPropertyConstructorMI: the constructor of meta.DynamicProperty, and the empty
// description its objects start with.
#pragma once

#include "meta/ClassMethodMI.h"

namespace tesk {

class COSGenericDynamicPropI;
class COSInterface;

/// A dynamic-property description with no name text, type, value or owner, and without a
/// default; rooted at the object, when there is one. Raises COSOutOfMemoryException.
COSGenericDynamicPropI* createEmptyDynamicProperty(COSInterface* rootingObject);

/// Public; takes any number of inputs of any type and reads none. The object under
/// construction keeps the description it holds and gets an empty one, rooted at it, only when
/// it holds none.
class DynamicPropertyConstructorMI final : public ClassMethodMI {
public:
    const char* getName() const override { return "DynamicProperty"; }
    /// An object that is not there raises InvalidHandleMsgException.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

} // namespace tesk
