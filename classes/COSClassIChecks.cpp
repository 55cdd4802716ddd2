// The checks a class must pass once its tables are built: no name serves two
// kinds of member, and a class of a heterogeneous hierarchy keeps its rules
// and learns its chain of heterogeneous superclasses.
#include <algorithm>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// An entry holding null does not count as a member of that name.
bool isPresent(const Hashtable<COSNameID, COSInterface*>& table, const COSNameID& name)
{
    return table.get(name) != nullptr;
}

} // namespace

const COSNameID& COSClassI::heterogeneousMixinID()
{
    static const COSNameID mixin("dovrik.mixin.Heterogeneous");
    return mixin;
}

void COSClassI::checkForNameConflicts()
{
    // The tables hold the members of every component class, so an inherited
    // member clashes with one of this class as well.
    const bool separate = info_->doEventsHaveSeparateNamespace();
    propertyTable_.forEach([&](const COSNameID& name, COSInterface* const&) {
        if (!separate && isPresent(eventTable_, name))
            vqErrMsgId(keys::key_duplicateNamePropEvent(name.getText()));
        if (isPresent(enumerationTable_, name))
            vqErrMsgId(keys::key_duplicateNamePropEnum(name.getText(), classID_.getText()));
    });
    methodTable_.forEach([&](const COSNameID& name, const MethodData&) {
        if (!separate && isPresent(eventTable_, name))
            vqErrMsgId(keys::key_duplicateNameMethodEvent(name.getText()));
        if (isPresent(enumerationTable_, name))
            vqErrMsgId(keys::key_duplicateNameMethodEnum(name.getText(), classID_.getText()));
    });
    if (separate)
        return;
    eventTable_.forEach([&](const COSNameID& name, COSInterface* const&) {
        if (isPresent(enumerationTable_, name))
            vqErrMsgId(keys::key_duplicateNameEventEnum(name.getText(), classID_.getText()));
    });
}

void COSClassI::validateHeterogeneousClass()
{
    const COSNameID& mixin = heterogeneousMixinID();
    if (classID_ == mixin || !isDerivedFrom(mixin))
        return;

    // Only the root decides how elements are made and converted.
    const bool isRoot = std::find(directSuperclasses_.begin(), directSuperclasses_.end(), mixin)
        != directSuperclasses_.end();
    if (!isRoot) {
        static const COSNameID rootOnly[]
            = { COSNameID("getDefaultScalarElement"), COSNameID("convertObject") };
        for (const COSNameID& name : rootOnly) {
            if (methodTable_.get(name).ownDefinitions.size() != 0)
                vqErrMsgId(keys::key_MethodNotAllowed(classID_.getText(), name.getText()));
        }
    }

    // Indexing must stay the same for every element of a mixed array.
    static const COSNameID subscripts[] = { COSNameID("subsasgn"), COSNameID("subsref") };
    for (const COSNameID& name : subscripts) {
        const COSMethodListI& definitions = methodTable_.get(name).accessibleDefinitions;
        if (definitions.size() == 0)
            continue;
        COSClassI* definingClass = igetClassOfMember(definitions.at(0));
        if (!definingClass || definingClass == this)
            vqErrMsgId(keys::key_MethodNotAllowed(getName(), name.getText()));
        vqErrMsgId(keys::key_InheritedMethodNotAllowed(getName(), name.getText(), definingClass->getName()));
    }

    populateHeterogeneousSuperclassTable();
}

void COSClassI::populateHeterogeneousSuperclassTable()
{
    const COSNameID& mixin = heterogeneousMixinID();
    bool found = false;
    for (const COSNameID& name : directSuperclasses_) {
        COSClassI* superclass = igetClass(name, false);
        if (!superclass || !superclass->isDerivedFrom(mixin))
            continue;
        if (found)
            vqErrMsgId(keys::key_MultipleHeterogeneousSuperclasses(classID_.getText()));
        found = true;
        translateOutOfMemory([&] {
            std::vector<COSNameID> chain(superclass->heterogeneousSuperclasses_);
            chain.push_back(classID_);
            heterogeneousSuperclasses_.swap(chain);
        });
    }
}

} // namespace tesk
