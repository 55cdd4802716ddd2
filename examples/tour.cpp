// A host program that boots the class system on the platform stand-ins and shows what exists.
#include <tesk/tesk.h>

#include <services/Feature.h>
#include <sim/TestDataType.h>
#include <vq/vq.h>

#include <cstdio>

using namespace tesk;

namespace {

// The live-object count, as the environment reads it through the "teskcount" feature.
double liveObjects()
{
    vqArray_tag* out = nullptr;
    if (!svsim::queryFeature("teskcount", 1, &out) || !out)
        return -1;
    const double count = *static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(out)));
    vqDestroyArray(out);
    return count;
}

const char* accessName(MemberAccess access)
{
    static const char* const names[] = { "public", "protected", "private", "immutable", "listed", "none" };
    return access >= 0 && access <= 5 ? names[access] : "?";
}

// The members of a class as its tables have them.
void listMembers(COSClass* cls)
{
    for (COSIterator properties = cls->getProperties(); properties.hasMoreElements();) {
        COSPropInfo* property = COSPropInfoPtrHelper().getObject(properties.nextElement());
        std::printf("  property %s: get %s, set %s\n", property->getName(),
            accessName(property->getMemberGetAccess()), accessName(property->getMemberSetAccess()));
    }
    for (COSIterator methods = cls->getMethods(); methods.hasMoreElements();) {
        COSMethodInfo* method = COSMethodInfoPtrHelper().getObject(methods.nextElement());
        std::printf("  method %s\n", method->getName());
    }
    for (COSIterator events = cls->getEvents(); events.hasMoreElements();)
        std::printf("  event %s\n", COSEventInfoPtrHelper().getObject(events.nextElement())->getName());
}

void listSuperclasses(COSClass* cls)
{
    std::printf("superclasses of %s:", cls->getClassID().getText());
    Enumeration<COSNameID> supers = cls->getSuperclasses();
    while (supers.hasMoreElements())
        std::printf(" %s", supers.nextElement().getText());
    std::printf("\n");
}

} // namespace

int main()
{
    std::printf("== booting the class system\n");
    COSContext* context = COSContext::getThreadContext();
    std::printf("context %p; a second fetch gives the same one: %s\n", static_cast<void*>(context),
        COSContext::getThreadContext() == context ? "yes" : "no");

    std::printf("\n== names are interned once and compared by identity\n");
    COSNameID widget("p.q.Widget");
    COSNameID package("p.q.Widget", 0, 3);
    std::printf("\"%s\" and \"%s\" from its first three characters; \"p.q\" again is the same name: %s\n",
        widget.getText(), package.getText(), package == COSNameID("p.q") ? "yes" : "no");

    std::printf("\n== errors carry a message identifier and a translated message\n");
    try {
        throwError<SetDeniedMsgException>("Balance", "Account");
    } catch (const COSMsgException& e) {
        std::printf("%s\n  %s\n", e.getID(), e.getMessage());
    }

    std::printf("\n== the library's own hash tables\n");
    Hashtable<COSNameID, long> sizes(51, -1);
    sizes.put(widget, 3);
    std::printf("size of %s: %ld; of an unknown name: %ld\n", widget.getText(), sizes.get(widget),
        sizes.get(COSNameID("Unknown")));

    std::printf("\n== arrays of the environment, with temporaries freed by their context\n");
    {
        vq::ArrayListScope scope;
        vqCreateDoubleMatrix(2, 3, vqReal);
        std::printf("live arrays inside a context: %ld\n", vqsim::liveArrays());
    }
    std::printf("live arrays after leaving it: %ld\n", vqsim::liveArrays());

    std::printf("\n== every meta-class is a class, described by an instance of meta.class\n");
    COSClass* metaClass = COSClass::getClass(COSNameID("meta.class"));
    COSInterfacePtr metaObject = COSClass::getClassInterface(COSNameID("meta.class"));
    std::printf("%s; its meta object is an instance of %s\n", metaClass->getClassID().getText(),
        metaObject->getClass()->getClassID().getText());

    std::printf("\n== classes defined by calls, built on first use\n");
    // Property values need a data type; the standard types come later, so the tour brings one.
    COSTypeRepository::addGlobalType(new sim::TestDataType("number"));
    COSGenericClass* account = COSGenericClass::createNewGenericClass(
        COSString("Account"), [](COSGenericClass*, COSClass* cls, COSClient const*) {
            COSGenericProp* balance = COSGenericProp::createNewGenericProp(
                COSString("Balance"), COSNameID("number"), COSNameID());
            balance->setMemberSetAccess(kPrivateAccess);
            cls->addProperty(balance);
            cls->addProperty(
                COSGenericProp::createNewGenericProp(COSString("Owner"), COSNameID("number"), COSNameID()));
            cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("deposit"), nullptr, nullptr));
            cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString("Overdrawn"), COSNameID()));
        });
    account->setHandleClass(true);
    COSGenericClass::createNewGenericClass(COSString("Point"), nullptr);
    COSClass* accountClass = COSClass::getClass(COSNameID("Account"));
    std::printf("Account is a handle class: %s, sealed: %s\n", accountClass->isHandleClass() ? "yes" : "no",
        accountClass->isSealed() ? "yes" : "no");
    listSuperclasses(accountClass);
    listMembers(accountClass);
    std::printf(
        "Account derives from handle: %s\n", accountClass->isDerivedFrom(COSNameID("handle")) ? "yes" : "no");

    std::printf("\n== objects come and go with their references\n");
    COSClass* pointClass = COSClass::getClass(COSNameID("Point"));
    pointClass->checkClass(true); // built now, so its member lists are not counted below
    const double before = liveObjects();
    {
        COSInterfacePtr first = accountClass->getInstanceInterface();
        COSInterfacePtr second = pointClass->getInstanceInterface();
        std::printf("live objects: %.0f before, %.0f with an Account and a Point (handle: %s, %s)\n", before,
            liveObjects(), first->isHandle() ? "yes" : "no", second->isHandle() ? "yes" : "no");
    }
    std::printf("live objects after both references went: %.0f\n", liveObjects());

    std::printf("\n== access checks by the calling client\n");
    const COSClient* publicClient = COSGetPublicClient();
    std::printf("the public client may use a public member of Account: %s; a private one: %s\n",
        publicClient->doesClientHaveAccess(COSNameID("Account"), kPublicAccess) ? "yes" : "no",
        publicClient->doesClientHaveAccess(COSNameID("Account"), kPrivateAccess) ? "yes" : "no");
    return 0;
}
