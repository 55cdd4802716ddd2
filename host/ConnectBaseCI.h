// ConnectBaseCI: the definitions of the object-tree classes TreeTraversable, TreeNode and
// ProtectedTreeNode, which give handle classes access to the links of their objects.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// A hidden abstract handle class without instance data. It stays locked while the tree classes
/// are registered, so that nothing but their unregistration can remove it.
class ConnectBaseCI : public COSClassInfo {
public:
    const char* getDetailedDescription() const override { return nullptr; }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHidden() const override { return true; }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isLocked() const override { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

private:
    bool locked_ = true;
};

/// "TreeTraversable": the five navigation methods, abstract.
class TreeTraversableCI final : public ConnectBaseCI {
public:
    const char* getName() const override { return "TreeTraversable"; }
    const char* getDescription() const override { return "Tree connectivity interface for handle objects"; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
};

/// "TreeNode": the navigation and the public methods that change a tree.
class TreeNodeCI final : public ConnectBaseCI {
public:
    const char* getName() const override { return "TreeNode"; }
    const char* getDescription() const override { return "Tree connectivity for handle objects"; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
};

/// "ProtectedTreeNode": as TreeNode, its changing methods protected and named "ptd...".
class ProtectedTreeNodeCI final : public ConnectBaseCI {
public:
    const char* getName() const override { return "ProtectedTreeNode"; }
    const char* getDescription() const override { return "Tree connectivity for handle objects"; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
};

} // namespace tesk
