// addArrayConversion: the ("any", name) conversion each typed array type enters for itself.
#include <memory>

#include <tesk/COSTypeRepository.h>

#include "types/AnyMC.h"
#include "types/StandardTypes.h"

namespace tesk {
namespace {

constexpr const char* kAnyTypeName = "any";
constexpr std::int32_t kUnresolvedClass = -1;

// Marks the conversions array types made, which are theirs to delete: a pair may also hold a
// conversion someone else registered and still owns.
class ArrayTypeConversion final : public AnyMC {
public:
    explicit ArrayTypeConversion(COSNameID typeName)
        : AnyMC(std::move(typeName), kUnresolvedClass, false)
    {
    }
};

} // namespace

void addArrayConversion(COSNameID typeName)
{
    const COSNameID any(kAnyTypeName);
    // The type replacing another of its name replaces its conversion too; the one replaced
    // would be left with no holder.
    auto* replaced = dynamic_cast<ArrayTypeConversion*>(COSTypeRepository::getConversion(any, typeName));
    auto conversion = std::make_unique<ArrayTypeConversion>(typeName);
    COSTypeRepository::addConversion(any, typeName, conversion.get());
    conversion.release(); // the repository's entry holds it now
    delete replaced;
}

void removeArrayConversion(const COSNameID& typeName) noexcept
{
    try {
        const COSNameID any(kAnyTypeName);
        auto* conversion
            = dynamic_cast<ArrayTypeConversion*>(COSTypeRepository::getConversion(any, typeName));
        if (!conversion)
            return;
        COSTypeRepository::removeConversion(any, typeName);
        delete conversion;
    } catch (...) {
        // Short of memory for the name "any": the conversion stays entered, which leaks it but
        // leaves no entry pointing at freed memory.
    }
}

} // namespace tesk
