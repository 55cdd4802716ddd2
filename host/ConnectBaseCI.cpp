/*
 * Fills in the three tree classes: each initializeClass builds method objects and adds them to the
 * COSClass it is given. TreeTraversable gets an abstract method for each row of kLinks. The other
 * two share addNodeMethods, which pairs the same rows with working link calls and adds getChildren
 * and the four changing methods. Since both paths read one table, the abstract and the working
 * navigation methods keep the same names.
 */
#include "host/ConnectBaseCI.h"

#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>

#include "host/ConnectBaseMI.h"

namespace tesk {
namespace {

// A signature of the type names; the add method's last input is optional.
COSMethodSignature* signatureOf(
    std::initializer_list<std::string> inputs, const char* output, int optionalInputs = 0)
{
    // The raw pointer needs an owner: each call below passes it straight to a method's
    // constructor, whose base ConnectBaseMI keeps it in a unique_ptr.
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    for (const std::string& input : inputs)
        signature->addInput(COSNameID(input.c_str()));
    // A null output leaves the signature without one, as for the four changing methods.
    if (output)
        signature->addOutput(COSNameID(output));
    if (optionalInputs > 0)
        signature->setNumberOfOptionalInputs(optionalInputs);
    return signature;
}

struct LinkRow {
    const char* name;
    const char* description;
    // Called on the input object by ConnectLinkMI; TreeTraversable's abstract methods leave it
    // unused.
    ConnectLinkMI::Link link;
};

// A row added here reaches all three classes at once.
constexpr LinkRow kLinks[] = {
    { "getParent", "Get parent object", &COSInterface::getUp },
    { "getFirstChild", "Get first child object", &COSInterface::getFirstDown },
    { "getLastChild", "Get last child object", &COSInterface::getLastDown },
    { "getNext", "Get next sibling object", &COSInterface::getRight },
    { "getPrevious", "Get previous sibling object", &COSInterface::getLeft },
};

// The methods of TreeNode, or with the protected forms those of ProtectedTreeNode.
void addNodeMethods(COSClass* cls, const char* className, bool protectedForms)
{
    // The link methods added below bear the names of this superclass's abstract ones and give them
    // a body.
    cls->addSuperclass(COSNameID("TreeTraversable"), true, 0, true);
    const std::string self = className;
    // For "TreeNode" this is "TreeNode scalar", used where a method works on one object; plain
    // self stands where several may come, as in disconnect.
    const std::string scalar = self + " scalar";
    for (const LinkRow& row : kLinks)
        cls->addMethod(
            new ConnectLinkMI(row.name, row.description, signatureOf({ scalar }, className), row.link));
    cls->addMethod(
        new GetChildrenMI("getChildren", "Get children objects", signatureOf({ scalar }, className)));
    // Name and access follow the same flag: with true, addChildren becomes ptdAddChildren with
    // kProtectedAccess. The navigation methods and getChildren are the same in both forms.
    const MemberAccess access = protectedForms ? kProtectedAccess : kPublicAccess;
    const auto named = [protectedForms](const char* name, const char* protectedName) {
        return protectedForms ? protectedName : name;
    };
    cls->addMethod(new TreeNodeAddChildrenMI(named("addChildren", "ptdAddChildren"),
        "Add objects to child list", signatureOf({ scalar, self, "string" }, nullptr, 1), access));
    cls->addMethod(new TreeNodeDisconnectMI(named("disconnect", "ptdDisconnect"),
        "Remove subtree from child list of parent", signatureOf({ self }, nullptr), access));
    cls->addMethod(new TreeNodeInsertBeforeMI(named("insertBefore", "ptdInsertBefore"),
        "Insert sibling objects before object", signatureOf({ scalar, self }, nullptr), access));
    cls->addMethod(new TreeNodeInsertAfterMI(named("insertAfter", "ptdInsertAfter"),
        "Insert sibling objects after object", signatureOf({ scalar, self }, nullptr), access));
}

} // namespace

void TreeTraversableCI::initializeClass(COSClass* cls, const COSClient*)
{
    const std::string scalar = std::string(getName()) + " scalar";
    for (const LinkRow& row : kLinks)
        cls->addMethod(
            new TreeTraversableLinkMI(row.name, row.description, signatureOf({ scalar }, getName())));
}

void TreeNodeCI::initializeClass(COSClass* cls, const COSClient*)
{
    addNodeMethods(cls, getName(), false);
}

void ProtectedTreeNodeCI::initializeClass(COSClass* cls, const COSClient*)
{
    addNodeMethods(cls, getName(), true);
}

} // namespace tesk
