#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskClassListings.h>
#include <vq/vq.h>

#include <cstring>
#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/findCalledFunction.h"
#include "host/ArgumentCounts.h"
#include "host/ClassListing.h"
#include "host/checkFcnArg.h"

using namespace tesk;

namespace {

struct KeptMembers {
    std::vector<std::string> names;
    std::vector<vqArray_tag*> values;
};

// Every member when all are asked for, else those the class maps their value back to: a member
// that repeats another's value is an alias of it.
KeptMembers keptMembers(COSClassI* cls, bool all)
{
    KeptMembers kept;
    for (COSIterator members = cls->getEnumerations(); members.hasMoreElements();) {
        COSEnumInfo* member = cosiToEnum(members.nextElement());
        if (!member)
            continue;
        const char* memberName = member->getName() ? member->getName() : "";
        vqArray_tag* value = member->getValue();
        // A member without a value is no alias: there is nothing to look up for it, nor to join.
        if (!all && value && std::strcmp(cls->getEnumNameFromValue(value, 0), memberName) != 0)
            continue;
        kept.names.emplace_back(memberName);
        if (value)
            kept.values.push_back(value);
    }
    return kept;
}

// The values joined by the "vertcat" a call from the running code reaches; without one, an
// empty column of the class.
vqArray_tag* joinedValues(COSClassI* cls, std::vector<vqArray_tag*>& values)
{
    const int count = static_cast<int>(values.size());
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    Mfunction_handle* const vertcat
        = dispatcher ? findCalledFunction(*dispatcher, "vertcat", count, values.data()) : nullptr;
    if (!vertcat)
        return omCreateTESKMatrix(0, 1, cls->getClassID());
    vqArray_tag* result[1] = {};
    vertcat->dispatch_fh(1, result, count, values.data());
    if (result[0] && result[0]->classID() == vqUnknownClass) {
        vqDestroyArray(result[0]);
        result[0] = nullptr;
    }
    return result[0];
}

} // namespace

void teskEnumeration(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    checkOneInputAtMostOneOutput(nlhs, nrhs, 2);
    std::string name;
    COSClassI* cls = nullptr;
    if (checkFcnArg(name, prhs, cls) != 0 || !cls->isEnumeration()) {
        if (nlhs > 0) {
            plhs[0] = vqCreateDoubleMatrix(0, 0, vqReal);
            if (nlhs > 1)
                plhs[1] = createNameColumn({});
        } else {
            printEmptyClassListing(DOVRIK::ClassText::ENUMERATIONS_FUNCTION_NO_ENUMS_LABEL(name, name));
        }
        return;
    }
    KeptMembers kept = keptMembers(cls, nlhs > 1);
    if (nlhs > 0) {
        plhs[0] = joinedValues(cls, kept.values);
        if (nlhs > 1)
            plhs[1] = createNameColumn(kept.names);
    } else {
        // An enumeration whose members are all left out still prints its label.
        printClassListing(DOVRIK::ClassText::ENUMERATIONS_FUNCTION_LABEL(name), kept.names);
    }
}
