// initArrayTypes: the typed array types of the built-in classes, made at start-up.
#include <memory>
#include <string>

#include <tesk/TypedAndDimensionedArrayType.h>
#include <vq/vqArray.h>

#include "foundation/OutOfMemory.h"
#include "types/ArrayTypeRegistration.h"
#include "types/BuiltinArrayClasses.h"
#include "types/StandardTypes.h"

namespace tesk {
namespace {

void registerArrayType(std::unique_ptr<TypedAndDimensionedArrayType> type)
{
    addNewType(type.get(), nullptr, nullptr);
    type.release(); // it belongs to its registration now
}

void registerFixed(const char* name, unsigned long dimensionality, vqClassID classID)
{
    registerArrayType(
        std::make_unique<TypedAndDimensionedArrayType>(name, dimensionality, classID, COSNameID(), nullptr));
}

void registerFixedForEachClass(const char* suffix, unsigned long dimensionality)
{
    for (const BuiltinArrayClass& c : kBuiltinArrayClasses) {
        const std::string name = translateOutOfMemory([&] { return std::string(c.name) + suffix; });
        registerFixed(name.c_str(), dimensionality, c.classID);
    }
}

} // namespace

void initArrayTypes()
{
    for (const BuiltinArrayClass& c : kBuiltinArrayClasses)
        registerArrayType(
            std::make_unique<TypedAndDimensionedArrayType>(c.name, c.classID, COSNameID(), nullptr));
    registerFixed("function_handle", 0, vqFunctionClass);
    registerFixed("function_handle scalar", 0, vqFunctionClass);
    registerFixed("cell scalar", 0, vqCellClass);
    registerFixed("struct scalar", 0, vqStructClass);
    registerFixedForEachClass(" vector", 1);
    registerFixedForEachClass(" matrix", 2);
}

} // namespace tesk
