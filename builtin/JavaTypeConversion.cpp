/*
 * Stores and finds Java conversions in the type repository, under the pair of the Java type name
 * and the other type's name. Lookup goes from the specific to the general: the type's own
 * conversion, then the shared one for handle scalars or vectors, then the one for any if the type
 * is an array type. Null means that none of them fits.
 */
#include <tesk/JavaTypeConversion.h>

#include <cstring>
#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSTypeRepository.h>

namespace tesk {

namespace {

/// A conversion of the repository for (Java, type) that is the Java library's own.
JavaTypeConversion* registeredFor(const COSNameID& typeName)
{
    // The cast gives null both for a missing conversion and for one of another kind, so callers
    // need only one test.
    return dynamic_cast<JavaTypeConversion*>(
        COSTypeRepository::getConversion(COSNameID(JavaTypeConversion::javaTypeName), typeName));
}

/// The handle types' shared conversion for "<handle class> scalar" or "<handle class> vector".
JavaTypeConversion* handleConversionFor(const char* text)
{
    const char* const blank = std::strchr(text, ' ');
    if (!blank || !blank[1])
        return nullptr;
    const std::string qualifier(blank + 1);
    const char* shared = nullptr;
    if (qualifier == "scalar")
        shared = "handle scalar";
    else if (qualifier == "vector")
        shared = "handle vector";
    else
        return nullptr;
    // For "timer vector" the blank is at index 5, so the class looked up is "timer" and the shared
    // name is "handle vector".
    COSClass* const cls = COSClass::getClass(COSNameID(text, 0, static_cast<unsigned long>(blank - text)));
    if (!cls || !cls->isDerivedFrom(COSNameID("handle")))
        return nullptr;
    return registeredFor(COSNameID(shared));
}

} // namespace

const char* const JavaTypeConversion::javaTypeName = "JavaObject__";

void JavaTypeConversion::addConversion(COSNameID typeName, JavaTypeConversion* conversion)
{
    COSTypeRepository::addConversion(COSNameID(javaTypeName), typeName, conversion);
}

JavaTypeConversion* JavaTypeConversion::getConversion(COSNameID typeName)
{
    // Asked first, so that a handle class with a conversion of its own is not given the shared
    // one.
    if (JavaTypeConversion* own = registeredFor(typeName))
        return own;
    const char* const text = typeName.getText();
    if (!text || !*text)
        return nullptr;
    if (JavaTypeConversion* shared = handleConversionFor(text))
        return shared;
    const COSDataTypePtr type(typeName);
    const COSDataType* const data = COSDataTypePtrHelper().getObject(type);
    if (data && data->isDOVRIKArrayType())
        return registeredFor(COSNameID("any"));
    return nullptr;
}

} // namespace tesk
