#include "classfiles/omConstructClassInstance.h"

#include <tesk/COSClient.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"

namespace tesk {

namespace {

/// Makes the record current for the life of the scope.
class CurrentRecord {
public:
    explicit CurrentRecord(ConstructorInstanceData& record)
        : record_(record)
    {
        record_.makeCurrent();
    }
    ~CurrentRecord() { record_.restorePrevious(); }
    CurrentRecord(const CurrentRecord&) = delete;
    CurrentRecord& operator=(const CurrentRecord&) = delete;

private:
    ConstructorInstanceData& record_;
};

} // namespace

COSInterfacePtr omConstructClassInstance(
    COSNameID classID, COSInterfacePtr object, int nargs, const vqArray_tag** args)
{
    ConstructorInstanceData record(classID);
    record.setObjectArray(omCreateTESKMatrix(0, 0, classID));
    const CurrentRecord current(record);
    COSClassI* const cls = COSClassI::igetClass(classID, true);
    if (!cls)
        return nullptr;
    omInitClass(cls, true);
    const std::size_t one[2] = { 1, 1 };
    record.setCurrentSize(2, one);
    omSetArrayElement(record.getObjectArray(), 0, object);
    if (!omCallTopLevelConstructor(cls, COSGetPublicClient(), nargs, args))
        return nullptr;
    record.activate();
    return omOpaqueArrayToCOSInterface(record.getObjectArray());
}

} // namespace tesk
