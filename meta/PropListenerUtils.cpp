/*
 * Checks that the properties named for a listener exist on its source objects and can report the
 * event asked for. The container and property checks unwrap nested cells recursively until they
 * reach object arrays, and validateProperties then judges the elements one by one. The class found
 * by checkObjAndClass is the yardstick for that judgement, so it has to be obtained first. Serious
 * mismatches end the check with an exception, and lesser ones issue a warning and let it go on.
 */
#include "meta/PropListenerUtils.h"

#include <cstddef>

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

bool isCell(const vqArray_tag* array)
{
    return array && array->classID() == vqCellClass;
}

/// The property of that name as the sources see it: a single source also knows its dynamic
/// properties, several or none leave it to the class.
COSInterfacePtr findProperty(const vqArray_tag* sources, COSClassI* cls, const COSNameID& name)
{
    // With one source the object itself is asked, which brings in properties added to that
    // instance. With zero or two sources, for instance, only the class is asked. A null single
    // element finds nothing.
    if (vqGetNumberOfElements(sources) == 1) {
        if (const COSInterfacePtr source = omGetArrayElement(sources, 0))
            return source->getProperty(name);
        return COSInterfacePtr();
    }
    return cls->getProperty(name);
}

} // namespace

COSClassI* PropListenerUtils::checkObjAndClass(const vqArray_tag* sources)
{
    if (!vqIsEmpty(sources)) {
        // Only element 0 is tested for destruction; later elements are not looked at here.
        const COSInterfacePtr first = omGetArrayElement(sources, 0);
        if (first && first->isDestroyed())
            throwError<InvalidHandleMsgException>();
    }
    const char* const className = vqGetClassName(sources);
    COSClassI* const cls = className ? COSClassI::igetClass(COSNameID(className), false) : nullptr;
    if (!cls)
        throwError<InvalidHandleMsgException>();
    return cls;
}

vqArray_tag* PropListenerUtils::validateSourceString(
    const vqArray_tag* sources, const char* name, COSClassI* cls, COSNameID event)
{
    const COSInterfacePtr meta = findProperty(sources, cls, COSNameID(name));
    if (!meta)
        throwError<InvalidPropertyNameMsgException>(name, cls->getName());
    COSClass* const metaClass = meta->getClass();
    vqArray_tag* const working = omCreateTESKMatrix(1, 1, metaClass ? metaClass->getClassID() : COSNameID());
    // Validation below may throw, so the guard destroys the working array on every way out.
    const ScopeExit dropWorking([working] { vqDestroyArray(working); });
    omSetArrayElement(working, 0, meta);
    validateProperties(sources, working, cls, event, false);
    // The guard destroys working on return, so the caller gets a second array sharing its data and
    // has to destroy that one.
    return vqCreateSharedDataCopy(working);
}

void PropListenerUtils::validateSourceMeta(const vqArray_tag* sources, const vqArray_tag* properties,
    COSClassI* cls, COSNameID event, bool topLevel, bool warnOnly)
{
    if (isCell(properties)) {
        if (!topLevel)
            vqWarningMsgId(keys::key_PropNotHandleCell());
        // Nested calls pass topLevel as false. For a cell {p1, {p2}} the outer cell is silent, the
        // inner one warns once, and both p1 and p2 are still checked. A null entry is no cell and
        // raises the bad-handle error.
        for (std::size_t i = 0, n = vqGetNumberOfElements(properties); i < n; ++i)
            validateSourceMeta(sources, vqGetCell(properties, i), cls, event, false, warnOnly);
        return;
    }
    if (!properties || !vqIsA(properties, "meta.property"))
        throwError<BadHandleCellMsgException>("Properties");
    validateProperties(sources, properties, cls, event, warnOnly);
}

void PropListenerUtils::validateContainerCell(
    const vqArray_tag* containers, const vqArray_tag* properties, COSNameID event, bool topLevel, bool flag)
{
    if (isCell(containers)) {
        if (!topLevel)
            vqWarningMsgId(keys::key_SourceNotHandleCell());
        // Each leaf container is checked against the whole property list with its own class, so
        // two object arrays and three properties make six checks. The flag goes down unchanged,
        // whatever the depth of the containers.
        for (std::size_t i = 0, n = vqGetNumberOfElements(containers); i < n; ++i)
            validateContainerCell(vqGetCell(containers, i), properties, event, false, flag);
        return;
    }
    if (!teskIsTESK(containers))
        throwError<BadHandleCellMsgException>("Objects");
    COSClassI* const cls = checkObjAndClass(containers);
    // Properties that containers do not have are always errors.
    validateSourceMeta(containers, properties, cls, event, flag, false);
}

void PropListenerUtils::validateProperties(
    const vqArray_tag* sources, const vqArray_tag* properties, COSClassI* cls, COSNameID event, bool warnOnly)
{
    for (std::size_t i = 0, n = vqGetNumberOfElements(properties); i < n; ++i) {
        const COSInterfacePtr element = omGetArrayElement(properties, i);
        const COSPropInfo* const prop = cosiToProp(element);
        // Elements that carry no property information are skipped without a warning.
        if (!prop)
            continue;
        const char* const name = prop->getName();
        const COSNameID nameID(name);
        COSClassI* const defining = cosiClassOfMember(element);
        bool unknown = false;
        bool notMember = false;
        bool otherDynamic = false;
        if (!defining) {
            // A dynamic property: valid only as the very one the sources give for the name.
            const COSInterfacePtr found = findProperty(sources, cls, nameID);
            unknown = !found;
            // Same name but another object: the sources have a property so called, yet it is not
            // the one passed in. This warns and does not raise.
            otherDynamic = found && !(found == element);
        } else if (!cls->isDerivedFrom(defining->getClassID())) {
            // The property belongs to an unrelated class. If cls has its own property of that
            // name, a warning is enough; if it has none, the property is unknown.
            notMember = static_cast<bool>(cls->getProperty(nameID));
            unknown = !notMember;
        }
        if (unknown) {
            // Raising stops at the first unknown property, so later elements stay unchecked. In
            // the warning case the loop moves on and skips the observability check for this
            // element.
            if (!warnOnly)
                throwError<InvalidPropertyNameMsgException>(name, cls->getName());
            vqWarningMsgId(keys::key_WarnInvalidProperty(name, cls->getName()));
            continue;
        }
        checkObservability(cls->getName(), prop, event);
        if (notMember)
            vqWarningMsgId(keys::key_PropNotMember(name, defining->getName(), cls->getName()));
        else if (otherDynamic)
            vqWarningMsgId(keys::key_DynPropNotMember(cls->getName(), name));
    }
}

void PropListenerUtils::checkObservability(const char* className, const COSPropInfo* prop, COSNameID event)
{
    // Get events are held against the get permission and set events against the set permission. An
    // event that is none of these four passes without a check.
    if (event == COSInterface::getPreGetEvent() || event == COSInterface::getPostGetEvent()) {
        if (!prop->isListenerGetAllowed())
            vqWarningMsgId(keys::key_nonGetObservableProp(event.getText(), prop->getName(), className));
    } else if (event == COSInterface::getPreSetEvent() || event == COSInterface::getPostSetEvent()) {
        if (!prop->isListenerSetAllowed())
            vqWarningMsgId(keys::key_nonSetObservableProp(event.getText(), prop->getName(), className));
    }
}

} // namespace tesk
