#include "classes/DispatcherClassInfo.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fl/except.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSVisitor.h>
#include <vq/vqContext.h>

#include "classes/COSClassI.h"
#include "classes/NoConstructClassInfo.h"
#include "classes/NoDispatcherClassInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

NoDispatcherClassInfo::~NoDispatcherClassInfo() = default;

namespace {

const char* textOf(const COSNameID& name)
{
    return name.getText() ? name.getText() : "";
}

// Drops the dispatcher's cached lookup of each visible method's name: the
// class may now answer names that resolved elsewhere before.
class CacheUpdater final : public COSVisitor<COSInterface*> {
public:
    explicit CacheUpdater(Mdispatcher* dispatcher)
        : dispatcher_(dispatcher)
    {
    }

    void visit(COSInterface* member) override
    {
        COSMethodInfo* method = cosiToMethod(member);
        if (!method)
            return;
        const char* name = method->getName();
        translateOutOfMemory([&] {
            if (method->isStatic()) {
                COSClassI* owner = cosiClassOfMember(member);
                composed_.assign(owner ? textOf(owner->getClassID()) : "");
                composed_ += '.';
                composed_ += name ? name : "";
            } else {
                composed_.assign(name ? name : "");
            }
        });
        if (composed_.empty())
            dispatcher_->sname_error(kFunctionNameHash, composed_.c_str());
        dispatcher_->clear_FuncidxTuple(dispatcher_->set_hfuncname_to_funcidx(composed_.c_str()));
    }

private:
    std::string composed_;
    Mdispatcher* dispatcher_;
};

} // namespace

DispatcherClassInfo::~DispatcherClassInfo()
{
    for (Mobject_system* os : objectSystems_) {
        // The class goes whatever an object system says.
        try {
            os->eraseOpaqueClass(textOf(classID_));
        } catch (...) {
        }
        os->removeDeletionListener(this);
    }
    objectSystems_.clear();
    classID_ = COSNameID();
}

void DispatcherClassInfo::notifyDeleted(Brennick::DeletionNotifier* notifier)
{
    // Every entry: a class registered twice with one object system must not
    // keep the second after the object system is gone.
    std::erase(objectSystems_, notifier);
}

void DispatcherClassInfo::setClass(COSClassI* cls)
{
    class_ = cls;
    classID_ = cls ? cls->getClassID() : COSNameID();
    COSClassInfo* definition = cls ? cls->getInfo() : nullptr;
    registrationEnabled_ = !definition || !dynamic_cast<NoDispatcherClassInfo*>(definition);
}

Mobject_system* DispatcherClassInfo::getCurrentOs()
{
    return mdGetObjectSystem();
}

bool DispatcherClassInfo::isNewOs(Mobject_system* os) const
{
    return os && std::find(objectSystems_.begin(), objectSystems_.end(), os) == objectSystems_.end();
}

int DispatcherClassInfo::getTypeIdx(Mobject_system* os) const
{
    return os ? os->getTypeIdx(textOf(classID_)) : kOpaqueTypeIdx;
}

void DispatcherClassInfo::registerWithDispatcher(Mobject_system* os)
{
    if (!registrationEnabled_ || !os)
        return;
    // The object system and the dispatcher keep what they are told in the standard library's
    // containers.
    translateOutOfMemory([&] {
        objectSystems_.push_back(os);
        {
            // Without the deletion listener the object system could go unheard
            // and the class's destructor would reach a freed object system.
            OnFailure forget([this] { objectSystems_.pop_back(); });
            static const COSNameID handle("handle");
            os->addOpaqueClass(textOf(classID_), classID_ != handle);
            os->addDeletionListener(this);
        }
        refreshMethodNames();
        registerParents(os);
        setPrecedences(os);
    });
}

void DispatcherClassInfo::refreshMethodNames()
{
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    if (!dispatcher || !class_)
        return;
    CacheUpdater updater(dispatcher);
    class_->applyToAllVisibleMethods(&updater);
}

void DispatcherClassInfo::registerParents(Mobject_system* os)
{
    if (!class_)
        return;
    vq::TemporaryScope temporaries;
    try {
        for (Enumeration<COSNameID> superclasses = class_->getSuperclasses();
             superclasses.hasMoreElements();) {
            COSNameID name = superclasses.nextElement();
            COSClassI* superclass = COSClassI::igetClass(name, false);
            if (!superclass || !superclass->getDispatcherInfo().isRegistrationEnabled())
                continue;
            superclass->getDispatcherClassID();
            os->addOpaqueParent(textOf(classID_), textOf(name));
        }
    } catch (const fl::except::IUserException&) {
        // A superclass the object system refuses ends the parents; the
        // precedences are set all the same.
    }
    temporaries.leave();
}

void DispatcherClassInfo::setPrecedences(Mobject_system* os)
{
    if (!class_)
        return;
    const int index = os->getTypeIdx(textOf(classID_));
    for (Enumeration<COSNameID> inferiors = class_->getInferiorClasses(); inferiors.hasMoreElements();)
        os->setSuperiorTo(index, os->setTypeIdx(textOf(inferiors.nextElement())));
}

void DispatcherClassInfo::removePrecedences(Enumeration<COSNameID>& names)
{
    Mobject_system* current = getCurrentOs();
    if (!current)
        return;
    const int index = current->getTypeIdx(textOf(classID_));
    while (names.hasMoreElements()) {
        const int inferior = current->getTypeIdx(textOf(names.nextElement()));
        for (Mobject_system* os : objectSystems_)
            os->clearInferiorPrecedence(inferior, index);
    }
}

} // namespace tesk
