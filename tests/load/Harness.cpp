#include "tests/load/Harness.h"

#include <cstdio>
#include <exception>
#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSInterface.h>
#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"

namespace tesk::loadtest {

namespace {

// The shape each class name was last defined with; the initialiser reads it when the class is built.
std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> byName;
    return byName;
}

// Interned once: the steps look properties up all the time.
const COSNameID& propertyID(int index)
{
    static const COSNameID ids[kMaxProperties] = { COSNameID(propertyName(0)), COSNameID(propertyName(1)),
        COSNameID(propertyName(2)), COSNameID(propertyName(3)) };
    return at(ids, index);
}

COSValue valueOf(PropType type, int index)
{
    static const char* const texts[kValues] = { "w", "xx", "yyy", "zzzz" };
    switch (type) {
    case PropType::kDouble:
        return COSValue::fromDouble(index);
    case PropType::kInt32:
        return COSValue::fromInt(index);
    case PropType::kString:
        break;
    }
    return COSValue(const_cast<char*>(texts[index]));
}

void defineMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    static const char* const typeNames[] = { "double scalar", "int32 scalar", "string" };
    const ClassShape& shape = shapes().at(cls->getClassID().getText());
    for (std::size_t i = 0; i < shape.properties.size(); ++i) {
        const PropShape& p = shape.properties[i];
        COSGenericProp* prop
            = COSGenericProp::createNewGenericProp(COSString(propertyName(static_cast<int>(i))),
                COSNameID(typeNames[static_cast<int>(p.type)]), COSNameID());
        prop->setListenerSetAllowed(p.setObservable);
        prop->setListenerGetAllowed(p.getObservable);
        prop->setAbortSet(p.abortSet);
        if (p.privateSet)
            prop->setMemberSetAccess(kPrivateAccess);
        prop->setFactoryDefault(valueOf(p.type, p.factoryDefault));
        cls->addProperty(prop);
    }
    cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString("Ping"), COSNameID()));
}

COSNameID eventName(Event event)
{
    switch (event) {
    case Event::kPreSet:
        return COSInterface::getPreSetEvent();
    case Event::kPostSet:
        return COSInterface::getPostSetEvent();
    case Event::kPreGet:
        return COSInterface::getPreGetEvent();
    case Event::kPostGet:
        return COSInterface::getPostGetEvent();
    case Event::kPing:
        break;
    case Event::kBeingDestroyed:
        return COSInterface::getObjectBeingDestroyedEvent();
    }
    return COSNameID("Ping");
}

// The outcome of the error in flight, in the model's words.
std::string errorText()
{
    try {
        throw;
    } catch (const SetDeniedMsgException&) {
        return "denied";
    } catch (const InvalidHandleMsgException&) {
        return "InvalidHandle";
    } catch (const COSMsgException& e) {
        return std::string("error ") + e.getID();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    } catch (...) {
        return "error of no standard class";
    }
}

// The value as the model writes it, read by the property's own type.
std::string valueText(COSPropInfo* prop, COSValue value)
{
    const COSDataType* type = COSDataTypePtrHelper().getObject(prop->getDataType());
    if (!type)
        return "<no type>";
    switch (type->getStorageType()) {
    case kDoubleStorage: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value.asDouble());
        return text;
    }
    case kInt32Storage:
        return std::to_string(value.asInt());
    case kPointerStorage:
        return pointerValue<const char*>(value) ? pointerValue<const char*>(value) : "<null>";
    default:
        return "<storage " + std::to_string(type->getStorageType()) + ">";
    }
}

class HarnessOp : public COSListenerOp {
public:
    HarnessOp(Harness& harness, int id, ListenerShape shape)
        : harness_(harness)
        , id_(id)
        , shape_(shape)
    {
    }
    void execute(COSEventData*) override { harness_.runListener(id_, shape_); }

private:
    Harness& harness_;
    int id_;
    ListenerShape shape_;
};

} // namespace

Harness::Harness(std::string classPrefix, long skipRun)
    : prefix_(std::move(classPrefix))
    , skipRun_(skipRun)
{
}

// After a failed run: whatever is left goes, so that the run leaks nothing of its own. The
// listeners go first, since no operation is there to take their lines.
Harness::~Harness()
{
    for (auto& [id, listener] : listeners_)
        listener->destroy();
    for (COSInterfacePtr& variable : variables_)
        variable = nullptr;
    for (int slot = 0; slot < kClassSlots; ++slot)
        COSClass::removeGlobalClass(COSNameID(className(slot).c_str()));
}

std::string Harness::className(int slot) const
{
    return prefix_ + static_cast<char>('A' + slot);
}

void Harness::runListener(int id, const ListenerShape& shape)
{
    if (++runs_ == skipRun_)
        return;
    const COSInterfacePtr object = at(variables_, shape.variable);
    writeListenerRun(*log_, id, shape, ++runsThisOperation_, static_cast<bool>(object), [&] {
        if (shape.action == Action::kSet)
            return set(object, shape.property, shape.value);
        if (shape.action == Action::kRead)
            return get(object, shape.property);
        return destroy(object);
    });
}

std::string Harness::set(COSInterface* object, int property, int value)
{
    COSInterfacePtr prop = object->getProperty(propertyID(property));
    if (!prop)
        return "noprop";
    COSPropInfo* info = COSPropInfoPtrHelper().getObject(prop);
    const COSDataType* type = info ? COSDataTypePtrHelper().getObject(info->getDataType()) : nullptr;
    if (!type)
        return "<no type>";
    const PropType kind = type->getStorageType() == kDoubleStorage ? PropType::kDouble
        : type->getStorageType() == kInt32Storage                  ? PropType::kInt32
                                                                   : PropType::kString;
    try {
        object->set(COSGetPublicClient(), prop, valueOf(kind, value));
    } catch (...) {
        return errorText();
    }
    return "ok";
}

std::string Harness::get(COSInterface* object, int property)
{
    COSInterfacePtr prop = object->getProperty(propertyID(property));
    if (!prop)
        return "noprop";
    const COSClient* client = COSGetPublicClient();
    std::string text;
    try {
        const COSValue value = object->get(client, prop);
        text = "=" + valueText(COSPropInfoPtrHelper().getObject(prop), value);
        object->release(client, prop, value);
    } catch (...) {
        return errorText();
    }
    return text;
}

std::string Harness::destroy(COSInterface* object)
{
    try {
        object->destroy(COSGetPublicClient());
    } catch (...) {
        return errorText();
    }
    return "done";
}

Log Harness::apply(const Operation& op)
{
    Log log;
    log_ = &log;
    runsThisOperation_ = 0;
    COSInterfacePtr& variable = at(variables_, op.variable);
    const std::string name = className(op.slot);
    switch (op.kind) {
    case OpKind::kDefineClass: {
        shapes()[name] = op.shape;
        COSGenericClass* info
            = COSGenericClass::createNewGenericClass(COSString(name.c_str()), &defineMembers);
        info->setHandleClass(op.shape.handle);
        break;
    }
    case OpKind::kRemoveClass:
        COSClass::removeGlobalClass(COSNameID(name.c_str()));
        log.push_back(COSClassI::igetClass(COSNameID(name.c_str()), false) ? "kept" : "gone");
        break;
    case OpKind::kCreate: {
        COSClassI* cls = COSClassI::igetClass(COSNameID(name.c_str()), false);
        if (!cls) {
            log.push_back("noclass");
            break;
        }
        variable = cls->createInstance();
        log.push_back(variable ? "created" : "null");
        break;
    }
    case OpKind::kCopy: {
        if (!variable) {
            log.push_back("none");
            break;
        }
        COSInterfacePtr copy = variable->copy(COSGetPublicClient());
        log.push_back(copy ? "copied" : "null");
        at(variables_, op.other) = std::move(copy);
        break;
    }
    case OpKind::kShare:
        at(variables_, op.other) = variable;
        break;
    case OpKind::kDrop:
        variable.release();
        break;
    case OpKind::kDestroy:
        log.push_back(variable ? "destroy" : "none");
        if (variable)
            variable->destroy(COSGetPublicClient());
        break;
    case OpKind::kSet:
        log.push_back("set");
        log[0] += " " + (variable ? set(variable, op.property, op.value) : "none");
        break;
    case OpKind::kGet:
        log.push_back("get");
        log[0] += " " + (variable ? get(variable, op.property) : "none");
        break;
    case OpKind::kSend:
        log.push_back(variable ? "sent" : "none");
        if (variable)
            variable->send(COSGetPublicClient(), COSNameID("Ping"), nullptr);
        break;
    case OpKind::kNewListener: {
        COSListener* listener
            = COSListener::createListener(new HarnessOp(*this, op.listener, op.listenerShape));
        listener->setRecursionLimit(op.listenerShape.recursionLimit);
        listeners_[op.listener] = listener;
        break;
    }
    case OpKind::kDestroyListener:
        listeners_.at(op.listener)->destroy();
        listeners_.erase(op.listener);
        break;
    case OpKind::kAttach:
    case OpKind::kDetach: {
        if (!variable) {
            log.push_back("none");
            break;
        }
        COSInterfacePtr source
            = isPropertyEvent(op.event) ? variable->getProperty(propertyID(op.property)) : variable;
        if (!source) {
            log.push_back("noprop");
            break;
        }
        COSListener* listener = listeners_.at(op.listener);
        try {
            if (op.kind == OpKind::kAttach)
                listener->attach(variable, source, eventName(op.event));
            else
                listener->detach(variable, source, eventName(op.event));
            log.push_back(op.kind == OpKind::kAttach ? "attached" : "detached");
        } catch (...) {
            log.push_back(errorText());
        }
        break;
    }
    }
    log_ = nullptr;
    return log;
}

std::vector<std::string> Harness::state()
{
    std::vector<std::string> lines;
    for (const COSInterfacePtr& object : variables_) {
        if (!object) {
            lines.push_back("empty");
            continue;
        }
        if (object->isDestroyed()) {
            lines.push_back("destroyed");
            continue;
        }
        COSClass* cls = object->getClass();
        const std::string name = cls ? cls->getClassID().getText() : "";
        std::string line = "class "
            + (name.size() == prefix_.size() + 1 ? std::to_string(name.back() - 'A') : "'" + name + "'")
            + (object->isHandle() ? " handle" : " value");
        for (int i = 0; i < kMaxProperties; ++i) {
            COSInterfacePtr prop = object->getProperty(propertyID(i));
            COSPropInfo* info = COSPropInfoPtrHelper().getObject(prop);
            if (!info)
                break;
            const COSValue value = info->getValue(object);
            line += " " + valueText(info, value);
            info->releaseValue(object, value);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace tesk::loadtest
