#include <tesk/COSMultiListener.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConvertArrayToInternalInPlace.h>
#include <ut/Brennick/System.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// An element of an array setter's input that is no handle object; the setter names
/// the list in the error the caller sees.
class BadCellParamError final : public Brennick::System::InternalException_DEPRECATED { };

/// Appends the objects of an object array, or of the object arrays a cell holds at any depth,
/// in linear order. Nested cells are walked with a stack of our own, not the call stack.
void fillVectorOfObjects(std::vector<COSInterface*>& objects, const vqArray_tag* array)
{
    struct Pending {
        const vqArray_tag* cell;
        std::size_t next;
    };
    std::vector<Pending> cells;
    for (;;) {
        if (array && !vqIsEmpty(array)) {
            if (array->classID() == vqCellClass) {
                cells.push_back({ array, 0 });
            } else {
                // Meta-data arrays share the kind but hold descriptions, not objects.
                if (!teskIsTESK(array) || omIsSchemaID(array))
                    throw BadCellParamError();
                for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i) {
                    const COSInterfacePtr object = omGetArrayElement(array, i);
                    if (!object || !object->isHandle())
                        throw BadCellParamError();
                    objects.push_back(object);
                }
            }
        }
        while (!cells.empty() && cells.back().next == vqGetNumberOfElements(cells.back().cell))
            cells.pop_back();
        if (cells.empty())
            return;
        Pending& top = cells.back();
        array = vqGetCell(top.cell, top.next++);
    }
}

/// Runs a fill, turning a refused element into the error that names the list.
template <class Fill>
void fillOrRefuse(const char* listName, Fill&& fill)
{
    try {
        // The lists grow as they are filled: a failure there is the library's out of memory.
        translateOutOfMemory(fill);
    } catch (const BadCellParamError&) {
        throwError<BadHandleCellMsgException>(listName);
    }
}

void requireHandles(const std::vector<COSInterface*>& objects)
{
    for (COSInterface* object : objects) {
        if (!object || !object->isHandle())
            throwError<InvalidHandleMsgException>();
    }
}

} // namespace

COSMultiListener::~COSMultiListener()
{
    vqDestroyArray(containersArray_);
    vqDestroyArray(sourcesArray_);
}

const char* COSMultiListener::getEventName() const
{
    // The dictionary keeps the text while the name is held.
    return eventName_.getText();
}

void COSMultiListener::setEventName(const char* name)
{
    addOrRemoveListeners(false, true);
    eventName_ = COSDictionary::getNameID(name);
    addOrRemoveListeners(true, true);
}

void COSMultiListener::setSourcesAndContainers(vqArray_tag* objects)
{
    addOrRemoveListeners(false, true);
    containers_.clear();
    sources_.clear();
    fillOrRefuse("source", [&] {
        fillVectorOfObjects(containers_, objects);
        fillVectorOfObjects(sources_, objects);
    });
    updateContainersArray();
    updateSourcesArray();
    addOrRemoveListeners(true, true);
}

void COSMultiListener::setContainers(vqArray_tag* objects)
{
    addOrRemoveListeners(false, true);
    containers_.clear();
    fillOrRefuse("container", [&] { fillVectorOfObjects(containers_, objects); });
    updateContainersArray();
    addOrRemoveListeners(true, true);
}

void COSMultiListener::setSources(vqArray_tag* objects)
{
    if (!separateContainers_) {
        setSourcesAndContainers(objects);
        return;
    }
    addOrRemoveListeners(false, true);
    sources_.clear();
    fillOrRefuse("source", [&] { fillVectorOfObjects(sources_, objects); });
    updateSourcesArray();
    addOrRemoveListeners(true, true);
}

void COSMultiListener::setContainers(const std::vector<COSInterface*>& objects)
{
    replaceList(containers_, containersArray_, objects);
}

void COSMultiListener::setSources(const std::vector<COSInterface*>& objects)
{
    replaceList(sources_, sourcesArray_, objects);
}

void COSMultiListener::replaceList(
    std::vector<COSInterface*>& list, vqArray_tag*& kept, const std::vector<COSInterface*>& objects)
{
    addOrRemoveListeners(false, true);
    list.clear();
    requireHandles(objects);
    translateOutOfMemory([&] { list = objects; });
    rebuildArray(kept, list);
    addOrRemoveListeners(true, true);
}

void COSMultiListener::detachFrom(COSInterface* container, COSInterface* source)
{
    listener_->detach(container, source, eventName_);
}

void COSMultiListener::removeSource(const COSInterfacePtr& source)
{
    COSInterface* const object = source;
    if (listener_) {
        for (COSInterface* container : containers_)
            detachFrom(container, object);
    }
    if (const auto found = std::find(sources_.begin(), sources_.end(), object); found != sources_.end())
        sources_.erase(found);
    updateSourcesArray();
}

void COSMultiListener::removeContainer(const COSInterfacePtr& container)
{
    COSInterface* const object = container;
    if (listener_) {
        for (COSInterface* source : sources_)
            detachFrom(object, source);
    }
    if (const auto found = std::find(containers_.begin(), containers_.end(), object);
        found != containers_.end())
        containers_.erase(found);
    updateContainersArray();
}

void COSMultiListener::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled) {
        addOrRemoveListeners(false, true);
        return;
    }
    // The access was judged when the pairs were first attached.
    addOrRemoveListeners(true, false);
}

int COSMultiListener::getRecursionLimit() const
{
    return listener_ ? listener_->getRecursionLimit() : 0;
}

void COSMultiListener::setRecursionLimit(int limit)
{
    if (listener_)
        listener_->setRecursionLimit(limit);
}

bool COSMultiListener::isRecursive() const
{
    return getRecursionLimit() > 0;
}

void COSMultiListener::setRecursive(bool recursive)
{
    setRecursionLimit(recursive ? 1024 : 0);
}

void COSMultiListener::setClient(const COSClient* client)
{
    // The caller's client lives only as long as its call; later setters judge the copy.
    if (client)
        client_.emplace(*client);
    else
        client_.reset();
}

void COSMultiListener::checkEvent(bool checkAccess) const
{
    for (COSInterface* source : sources_) {
        COSClass* const cls = source->getClass();
        if (!cls)
            continue;
        const COSInterfacePtr event = cls->getEvent(eventName_);
        if (!event) {
            if (COSInterface::isValidObjectEvent(eventName_, cls->getConnectivity())
                || COSInterface::isValidPropertyEvent(eventName_))
                continue;
            throwError<InvalidEventMsgException>(eventName_.getText(), cls->getName());
        }
        if (!checkAccess)
            continue;
        const COSEventInfo* const info = cosiToEvent(event);
        const ExtendedMemberAccess access = info ? info->getExtendedListenAccess() : ExtendedMemberAccess();
        COSClassI* const defining = cosiClassOfMember(event);
        const COSNameID definingID = defining ? defining->getClassID() : COSNameID();
        // Without a client nothing vouches for the caller beyond what everyone may do.
        const bool granted
            = client_ ? client_->doesClientHaveAccess(access, definingID) : access.access == kPublicAccess;
        if (!granted)
            throwError<ListenAccessMsgException>(eventName_.getText(), defining ? defining->getName() : "");
    }
}

void COSMultiListener::addOrRemoveListeners(bool add, bool checkAccess)
{
    if (add)
        checkEvent(checkAccess);
    if (!listener_ || (add && !enabled_))
        return;
    if (!add) {
        for (COSInterface* container : containers_)
            for (COSInterface* source : sources_)
                detachFrom(container, source);
        return;
    }
    // A container destroyed meanwhile refuses its nodes: the pairs before it go again, so
    // that an error leaves no node behind.
    std::size_t attached = 0;
    OnFailure undo([&] {
        for (COSInterface* container : containers_) {
            for (COSInterface* source : sources_) {
                if (attached == 0)
                    return;
                --attached;
                detachFrom(container, source);
            }
        }
    });
    for (COSInterface* container : containers_) {
        for (COSInterface* source : sources_) {
            listener_->attach(container, source, eventName_);
            ++attached;
        }
    }
}

void COSMultiListener::destroy()
{
    addOrRemoveListeners(false, true);
    if (listener_)
        listener_->destroy();
}

void COSMultiListener::dropKeptArrays()
{
    vqDestroyArray(std::exchange(containersArray_, nullptr));
    vqDestroyArray(std::exchange(sourcesArray_, nullptr));
}

void COSMultiListener::rebuildArray(vqArray_tag*& kept, const std::vector<COSInterface*>& objects)
{
    vqArray_tag* const cell = vqCreateCellMatrix(objects.size(), 1);
    vqSetArrayScope(cell, 0);
    const ScopeExit dropCell([cell] { vqDestroyArray(cell); });
    for (std::size_t i = 0; i < objects.size(); ++i)
        vqSetCell(cell, i, omCreateTESKScalar(COSInterfacePtr(objects[i])));
    vqArray_tag* const copy = vqCreateSharedDataCopy(cell);
    vqSetArrayScope(copy, 0);
    OnFailure dropCopy([copy] { vqDestroyArray(copy); });
    // Held as the library holds objects, not as the language's variables do: the list does
    // not keep its objects from being destroyed.
    teskConvertArrayToInternalInPlace(copy, false);
    dropCopy.dismiss();
    vqDestroyArray(kept);
    kept = copy;
}

} // namespace tesk
