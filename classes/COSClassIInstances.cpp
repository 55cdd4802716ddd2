// Instances of a class: making, allocating, counting, constructing and destroying them.
#include "classes/COSClassI.h"

#include <tesk/COSClassInfo.h>

#include "objects/COSInterfaceI.h"

namespace tesk {

COSInterfacePtr COSClassI::getInstanceInterface()
{
    checkClass(true);
    if (!layoutFactory_)
        return nullptr;
    return COSInterfacePtr((this->*layoutFactory_)());
}

void COSClassI::allocateInstance(COSInterfacePtr object)
{
    checkClass(true);
    if (!object)
        return;
    if (dataClasses_.size() == 1) {
        object->setData(classID_, info_->allocateInstance(object));
    } else {
        std::size_t allocated = 0;
        try {
            for (; allocated < dataClasses_.size(); ++allocated) {
                const COSNameID& name = dataClasses_[allocated];
                COSClassI* dataClass = allocated == 0 ? this : igetClass(name, false);
                if (dataClass)
                    object->setData(name, dataClass->info_->allocateInstance(object));
            }
        } catch (...) {
            // The instance is not allocated yet, so its destruction would not
            // free the blocks made so far.
            while (allocated-- > 0) {
                const COSNameID& name = dataClasses_[allocated];
                COSClassI* dataClass = allocated == 0 ? this : igetClass(name, false);
                if (void* block = object->getData(name); block && dataClass)
                    dataClass->info_->deallocateInstance(object, block);
                object->setData(name, nullptr);
            }
            throw;
        }
    }
    if (auto* instance = dynamic_cast<COSInterfaceI*>(static_cast<COSInterface*>(object)))
        instance->setAllocated(true);
    // No definition of this library names a module to load with the first
    // instance, so the count's first rise asks for none.
    incrInstanceCount();
}

void COSClassI::deallocateInstance(COSInterface* object)
{
    if (!object || !object->isAllocated())
        return;
    // Blocks the definitions never gave out are not handed back to them.
    if (dataClasses_.size() == 1) {
        if (void* block = object->getData(classID_)) {
            info_->deallocateInstance(object, block);
            object->setData(classID_, nullptr);
        }
    } else {
        for (std::size_t i = dataClasses_.size(); i-- > 0;) {
            const COSNameID& name = dataClasses_[i];
            COSClassI* dataClass = i == 0 ? this : igetClass(name, false);
            void* block = object->getData(name);
            if (dataClass && block)
                dataClass->info_->deallocateInstance(object, block);
            object->setData(name, nullptr);
        }
    }
    decrInstanceCount();
}

void COSClassI::incrInstanceCount()
{
    ++instanceCount_;
    for (const COSNameID& name : directSuperclasses_) {
        if (COSClassI* superclass = igetClass(name, false))
            superclass->incrInstanceCount();
    }
}

void COSClassI::decrInstanceCount()
{
    if (instanceCount_ > 0)
        --instanceCount_;
    for (const COSNameID& name : directSuperclasses_) {
        if (COSClassI* superclass = igetClass(name, false))
            superclass->decrInstanceCount();
    }
}

COSInterfacePtr COSClassI::createInstance()
{
    checkClass(true);
    COSInterfacePtr object = getInstanceInterface();
    if (!object)
        return nullptr;
    allocateInstance(object);
    object->init();
    callDefaultConstructor(object);
    // What the constructor left is constructed now.
    object->activate();
    return object;
}

void COSClassI::activateInstance(COSInterfacePtr object)
{
    if (object)
        object->activate();
}

void COSClassI::callDefaultConstructor(COSInterfacePtr)
{
    checkClass(true);
    // The constructors are the methods named after the class; a class has no
    // methods before the method table exists, so it is left unconstructed.
}

void COSClassI::callConstructor(COSConstructorInfo&)
{
    notBuiltYet("callConstructor");
}

void COSClassI::callSuperclassConstructors(COSInterfacePtr object, int count, COSConstructorInfo*, bool callDefaults)
{
    checkClass(true);
    if (count > 0)
        notBuiltYet("callSuperclassConstructors");
    if (!callDefaults)
        return;
    for (const COSNameID& name : directSuperclasses_) {
        if (COSClassI* superclass = igetClass(name, false))
            superclass->callDefaultConstructor(object);
    }
}

void COSClassI::destroyInstance(COSInterfacePtr object)
{
    for (std::size_t i = 0; i < componentClasses_.size(); ++i) {
        COSClassI* component = i == 0 ? this : igetClass(componentClasses_[i], false);
        if (component)
            component->callDestructor(object);
    }
}

void COSClassI::callDestructor(COSInterfacePtr)
{
    if (!isHandleClass())
        return;
    // A destructor is a method named "delete"; calling one is not built yet.
    if (getMethod(COSNameID("delete"))->getMethods().hasMoreElements())
        notBuiltYet("callDestructor");
}

void COSClassI::copyAndInitSetup()
{
    if (copyInitSetupDone_)
        return;
    copyInitSetupDone_ = true;
    copyByListAllowed_ = true;
    initByListAllowed_ = true;
    // The copy and init lists are made from the class's properties; it has none.
}

void COSClassI::initInstance(COSInterfaceI*)
{
    copyAndInitSetup();
}

void COSClassI::copyInstance(COSInterfaceI* target, COSInterfaceI* source)
{
    copyAndInitSetup();
    if (!target || !source)
        return;
    if (!target->isAllocated())
        allocateInstance(target);
}

void COSClassI::notifyInstanceCreated(COSInterfacePtr)
{
    // The instance events go to the listeners of the classes' meta objects,
    // and nothing can listen to an object yet.
}

void COSClassI::notifyInstanceDestroyed(COSInterfacePtr)
{
    // As for notifyInstanceCreated.
}

}  // namespace tesk
