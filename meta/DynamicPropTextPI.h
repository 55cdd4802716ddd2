// DynamicPropNamePI and DynamicPropTypePI: the DynamicName_ and DynamicType_ properties of
// meta.DynamicProperty objects, both a text of the description behind the object.
#pragma once

#include "meta/COSPropT.h"
#include "meta/DynamicPropOf.h"

namespace tesk {

/// Read answers the text, borrowed from the description; Write replaces it with the given text
/// (null for none). Without a description a read gives null and a write does nothing. Nothing
/// read is a copy, so there is nothing to give back.
template <const char* (*Read)(const COSGenericDynamicPropI&),
    void (*Write)(COSGenericDynamicPropI&, const char*)>
class DynamicPropTextPI : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* metaObject) override
    {
        const COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
        return described ? COSValue(Read(*described)) : COSValue();
    }
    void setValue(COSInterface* metaObject, COSValue value) override
    {
        if (COSGenericDynamicPropI* described = dynamicPropOf(metaObject))
            Write(*described, pointerValue<const char*>(value));
    }
    void releaseValue(COSInterface*, COSValue) override { }
};

namespace dynamicPropText {

inline const char* name(const COSGenericDynamicPropI& described)
{
    return described.getName();
}
/// Renames the description only: the name its owner keeps it under stays.
inline void rename(COSGenericDynamicPropI& described, const char* text)
{
    described.setName(text);
}
/// The name held, not the resolved type's: reading a name loads no class.
inline const char* typeName(const COSGenericDynamicPropI& described)
{
    return described.getTypeName().getText();
}
/// The description resolves the type when next asked.
inline void retype(COSGenericDynamicPropI& described, const char* text)
{
    described.setTypeName(COSNameID(text));
}

} // namespace dynamicPropText

using DynamicPropNamePI = DynamicPropTextPI<&dynamicPropText::name, &dynamicPropText::rename>;
using DynamicPropTypePI = DynamicPropTextPI<&dynamicPropText::typeName, &dynamicPropText::retype>;

} // namespace tesk
