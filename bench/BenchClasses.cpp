/*
 * Makes handle classes on demand from a shape, one class per shape name. handleClass files the
 * shape under that name and creates the class with addProperties as its initialiser, which
 * receives the class but no shape and so finds the shape again by the class's name.
 */
#include "bench/BenchClasses.h"

#include <map>

#include <tesk/COSContext.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSValue.h>

#include "classes/COSClassI.h"

namespace tesk::bench {

namespace {

const char kDoubleType[] = "double scalar";

/// The shapes of the classes made so far, by class name: the class initialiser finds its own.
std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> made;
    return made;
}

void addProperty(COSClass* cls, const std::string& name, bool withDefault)
{
    COSGenericProp* property
        = COSGenericProp::createNewGenericProp(COSString(name.c_str()), COSNameID(kDoubleType), COSNameID());
    property->setListenerGetAllowed(true);
    property->setListenerSetAllowed(true);
    if (withDefault)
        property->setFactoryDefault(COSValue::fromDouble(kFactoryDefault));
    cls->addProperty(property);
}

void addProperties(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const ClassShape& shape = shapes().at(cls->getName());
    // The index is not shifted when the first property is renamed: three named properties are
    // Value, P1 and P2.
    for (int i = 0; i < shape.properties; ++i)
        addProperty(cls, i == 0 && shape.named ? std::string("Value") : numbered("P", i), shape.defaults);
}

} // namespace

std::string ClassShape::name() const
{
    // Every field must show in the text, or two shapes would share one class: { 10, true } gives
    // Bench10D, { 1, false, true } gives Bench1V.
    std::string text = numbered("Bench", properties);
    text += defaults ? "D" : "";
    text += named ? "V" : "";
    return text;
}

void boot()
{
    COSContext::getThreadContext();
}

COSClassI* handleClass(const ClassShape& shape)
{
    boot();
    const std::string name = shape.name();
    const COSNameID id(name.c_str());
    if (!COSClassI::igetClass(id, false)) {
        // Stored before the class is created, because addProperties reads it with at(), which
        // throws for a missing name.
        shapes()[name] = shape;
        COSGenericClass::createNewGenericClass(COSString(name.c_str()), &addProperties)->setHandleClass(true);
    }
    COSClassI* cls = COSClassI::igetClass(id, false);
    cls->checkClass(true);
    return cls;
}

COSClassI* valueClass()
{
    return handleClass({ 1, false, true });
}

const COSClient* caller()
{
    return COSGetPublicClient();
}

} // namespace tesk::bench
