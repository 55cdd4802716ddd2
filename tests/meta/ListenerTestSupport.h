// What the tests of listener objects and of the property-listener checks share: handle classes
// with observable and quiet properties and declared events, object and cell arrays, the event
// package's listener classes, and callbacks that record their calls.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>
#include <vq/vqFunctionHandle.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericEventI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSClassTemplates.h"
#include "meta/SchemaDovrikMultiListener.h"
#include "meta/teskInitEventData.h"
#include "tests/support/GlobalRegistrations.h"

namespace listenertest {

/// The built-in object of a watched object.
struct Gauge {
    double getLevel() const { return level; }
    void setLevel(double value) { level = value; }
    double level = 0;
};

// Default, copy and inspect allowed, get- and set-observable, visible; and none of it.
inline constexpr unsigned kObservable = 0x0BCE;
inline constexpr unsigned kQuiet = 0;

/// A handle class with the properties "Level" (observable) and "Quiet" (neither get- nor
/// set-observable), the events "Ping" and "Secret" (whose listen access the test sets), and
/// an optional superclass. Named properties may be left out, for classes that define others.
class WatchedInfo : public tesk::COSClassInfo {
public:
    WatchedInfo(std::string name, std::string superclass = {}, std::vector<std::string> properties = {})
        : name_(std::move(name))
        , superclass_(std::move(superclass))
        , properties_(std::move(properties))
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(tesk::COSClass* cls, const tesk::COSClient*) override
    {
        using namespace tesk;
        if (!superclass_.empty())
            cls->addSuperclass(COSNameID(superclass_.c_str()), true, 0, true);
        for (const std::string& name : properties_) {
            const unsigned flags = name == "Quiet" ? kQuiet : kObservable;
            cls->addProperty<Gauge, double>(COSNameID(name.c_str()), COSNameID("double scalar"),
                { &Gauge::getLevel, &Gauge::setLevel, nullptr }, kPublicAccess, kPublicAccess, flags,
                nullptr);
        }
        if (superclass_.empty()) {
            cls->addEvent(new COSGenericEventI(COSString("Ping"), COSNameID()));
            secret = new COSGenericEventI(COSString("Secret"), COSNameID());
            cls->addEvent(secret);
        }
    }
    void* allocateInstance(tesk::COSInterface*) override { return new Gauge(); }
    void deallocateInstance(tesk::COSInterface*, void* data) override { delete static_cast<Gauge*>(data); }
    bool isHandleClass() const override { return true; }
    bool isLocked() const override { return false; }

    tesk::COSGenericEventI* secret = nullptr;

private:
    std::string name_;
    std::string superclass_;
    std::vector<std::string> properties_;
};

/// Adds the class and builds it.
inline tesk::COSClassI* defineWatched(WatchedInfo* info)
{
    tesk::COSClass::addGlobalClass(info);
    tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(info->getName()), false);
    EXPECT_TRUE(cls) << info->getName();
    if (cls)
        cls->checkClass(true);
    return cls;
}

/// An m-by-1 object array of the objects, of the class given.
inline vqArray_tag* objectArray(
    const tesk::COSNameID& classID, const std::vector<tesk::COSInterface*>& objects)
{
    vqArray_tag* array = omCreateTESKMatrix(objects.size(), 1, classID);
    for (std::size_t i = 0; i < objects.size(); ++i)
        omSetArrayElement(array, i, objects[i]);
    return array;
}

/// A 1-by-n cell; it takes the arrays over.
inline vqArray_tag* cellOf(const std::vector<vqArray_tag*>& elements)
{
    vqArray_tag* cell = vqCreateCellMatrix(1, elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        vqSetCell(cell, i, elements[i]);
    return cell;
}

/// A 1-by-n meta.property array of the meta objects.
inline vqArray_tag* propertyArray(const std::vector<tesk::COSInterface*>& metas)
{
    vqArray_tag* array = omCreateTESKMatrix(1, metas.size(), tesk::getSchemaPropertyClassID());
    for (std::size_t i = 0; i < metas.size(); ++i)
        omSetArrayElement(array, i, metas[i]);
    return array;
}

/// The objects an n-by-1 cell of 1-by-1 object arrays holds, in order.
inline std::vector<tesk::COSInterface*> objectsIn(const vqArray_tag* cell)
{
    std::vector<tesk::COSInterface*> result;
    if (!cell)
        return result;
    for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i)
        result.push_back(omGetArrayElement(vqGetCell(cell, i), 0));
    return result;
}

/// Makes the event package's data and listener classes findable: start-up's own once it builds
/// them, else the same definitions in an "event" package made here once.
inline void ensureListenerClasses()
{
    using namespace tesk;
    COSContextI::igetThreadContext();
    if (COSClassI::igetClass(COSNameID("event.proplistener"), false))
        return;
    if (!COSPackage::getPackage(COSNameID("event")))
        COSPackage::addPackage(new NamedPackageInfo("event"));
    COSPackage* event = COSPackage::getPackage(COSNameID("event"));
    ASSERT_NE(event, nullptr);
    teskInitEventData(event);
    event->addClass(new SchemaDovrikMultiListener(false));
    event->addClass(new SchemaDovrikMultiListener(true));
}

/// A callback's record: how often it ran, and an action run with its two inputs.
struct Callback {
    int calls = 0;
    std::function<void(vqArray_tag* source, vqArray_tag* eventData)> action;

    static void run(void* payload, int, vqArray_tag**, int nin, vqArray_tag** ins)
    {
        auto* self = static_cast<Callback*>(payload);
        ++self->calls;
        if (self->action)
            self->action(nin > 0 ? ins[0] : nullptr, nin > 1 ? ins[1] : nullptr);
    }
    /// A new function handle calling this record; the record is not owned.
    vqArray_tag* handle() { return vqCreateFunctionHandle(&Callback::run, this, nullptr, nullptr); }
};

/// Starts the context with the class "Watched" and two of its objects, a and b; the arrays a
/// test keeps go when it ends.
class WatchedTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        info = new WatchedInfo("Watched", {}, { "Level", "Quiet" });
        watched = defineWatched(info);
        ASSERT_NE(watched, nullptr);
        a = watched->createInstance();
        b = watched->createInstance();
    }
    void TearDown() override
    {
        for (vqArray_tag* array : arrays)
            vqDestroyArray(array);
        arrays.clear();
        a = nullptr;
        b = nullptr;
        RegistryTest::TearDown();
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays.push_back(array);
        return array;
    }
    /// An m-by-1 array of the objects, of class Watched, kept.
    vqArray_tag* objects(const std::vector<tesk::COSInterface*>& elements)
    {
        return keep(objectArray(watched->getClassID(), elements));
    }

    WatchedInfo* info = nullptr;
    tesk::COSClassI* watched = nullptr;
    tesk::COSInterfacePtr a;
    tesk::COSInterfacePtr b;
    std::vector<vqArray_tag*> arrays;
};

} // namespace listenertest
