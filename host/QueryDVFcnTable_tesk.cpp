#include <tesk/QueryDVFcnTable_tesk.h>
#include <tesk/teskClassListings.h>
#include <tesk/teskConstructionHandlers.h>
#include <tesk/teskMetaClassHandlers.h>
#include <tesk/teskParentFunction.h>

#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Rows whose handlers are not built yet: a call says which.
template <int Row>
void notAvailable(int, vqArray_tag**, int, const vqArray_tag**)
{
    static constexpr const char* roles[]
        = { "mdClassFcn", "mdSuperiorTo", "mdInferiorTo", "mdIsA", "mdIsFloat", "mdIsInteger", "mdIsNumeric",
              "mdMethodListAllFcn", "mdFullObjectDirectoryFcn", "mdImport" };
    static_assert(Row >= 13 && Row <= 22);
    throw std::logic_error(std::string(roles[Row - 13]) + " is not available yet");
}

// Ties the rows to the dispatcher's list of their 23 names; changes whenever
// that list does.
constexpr std::uint64_t kTableSignature = 0x5d1c3a7e94b20f68ULL;

const teskBuiltinHandler handlers[] = {
    teskInstance,
    teskParentFunction,
    teskMetaClass,
    teskMetaClassUser,
    teskSuperclassConstruct,
    teskSuperclassConstruct,
    teskConstructorDone,
    teskIsObject,
    teskProperties,
    teskEvents,
    teskSuperclasses,
    teskEnumeration,
    teskMetaClassWithoutInit,
    notAvailable<13>,
    notAvailable<14>,
    notAvailable<15>,
    notAvailable<16>,
    notAvailable<17>,
    notAvailable<18>,
    notAvailable<19>,
    notAvailable<20>,
    notAvailable<21>,
    notAvailable<22>,
    nullptr,
};

const teskBuiltinTable table { handlers, kTableSignature, static_cast<int>(std::size(handlers)) - 1 };

} // namespace

const teskBuiltinHandler* QueryDVFcns_tesk()
{
    return handlers;
}

const teskBuiltinTable* QueryDVFcnTable_tesk()
{
    return &table;
}
