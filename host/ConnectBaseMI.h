// ConnectBaseMI: the method definitions of the object-tree classes, and the checks and the
// linking that their changing methods share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/MemberAccess.h>

struct vqArray_tag;

namespace resource_core {
class BaseMsgID;
}

namespace tesk {

/// A method with its name, its description text and its signature, which it owns.
class ConnectBaseMI : public COSMethodInfo {
public:
    ConnectBaseMI(std::string name, const char* description, COSMethodSignature* signature);
    ~ConnectBaseMI() override;

    const char* getName() const override { return name_.c_str(); }
    const char* getDescription() const override { return description_; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }

private:
    std::string name_;
    const char* description_;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// TreeTraversable's navigation methods: abstract, they do nothing.
class TreeTraversableLinkMI final : public ConnectBaseMI {
public:
    using ConnectBaseMI::ConnectBaseMI;
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const override { }
    bool isAbstract() const override { return true; }
};

/// One link of an object in its tree, as a 1-by-1 array, or an empty array of the object's
/// class when the link leads nowhere.
class ConnectLinkMI final : public ConnectBaseMI {
public:
    using Link = COSInterfacePtr (COSInterface::*)();
    ConnectLinkMI(std::string name, const char* description, COSMethodSignature* signature, Link link);
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

private:
    Link link_;
};

/// The children of an object, in order, as an n-by-1 array.
class GetChildrenMI final : public ConnectBaseMI {
public:
    using ConnectBaseMI::ConnectBaseMI;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// The element of an object array, when it exists and is not destroyed; anything else (no
/// object array, an index past it, an empty slot, a destroyed object) raises InvalidHandle.
COSInterfacePtr validElementOf(const vqArray_tag* array, std::size_t index);
/// The object an input names: element 0 of its array, checked as above.
COSInterfacePtr validObjectOf(const COSValue& input);

/// A method that changes a tree: public in TreeNode, protected in ProtectedTreeNode.
class TreeNodeChangeMI : public ConnectBaseMI {
public:
    TreeNodeChangeMI(
        std::string name, const char* description, COSMethodSignature* signature, MemberAccess access);
    MemberAccess getMemberAccess() const override { return access_; }

private:
    MemberAccess access_;
};

/// Adds the second input's objects as children of the object, at the end of its children or,
/// with the third input "first", before them.
class TreeNodeAddChildrenMI final : public TreeNodeChangeMI {
public:
    using TreeNodeChangeMI::TreeNodeChangeMI;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// Takes each object of the input, with its subtree, out of its parent's children.
class TreeNodeDisconnectMI final : public TreeNodeChangeMI {
public:
    using TreeNodeChangeMI::TreeNodeChangeMI;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// Adds the second input's objects as siblings of the object; where is the derived class's.
class TreeNodeInsertChildrenBaseMI : public TreeNodeChangeMI {
public:
    using TreeNodeChangeMI::TreeNodeChangeMI;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    virtual void insertChildren(const COSClient* client, const vqArray_tag* children, std::size_t count,
        const COSInterfacePtr& parent, const COSInterfacePtr& sibling) const = 0;
};

/// The new siblings go directly before the object.
class TreeNodeInsertBeforeMI final : public TreeNodeInsertChildrenBaseMI {
public:
    using TreeNodeInsertChildrenBaseMI::TreeNodeInsertChildrenBaseMI;
    void insertChildren(const COSClient* client, const vqArray_tag* children, std::size_t count,
        const COSInterfacePtr& parent, const COSInterfacePtr& sibling) const override;
};

/// The new siblings go directly after the object.
class TreeNodeInsertAfterMI final : public TreeNodeInsertChildrenBaseMI {
public:
    using TreeNodeInsertChildrenBaseMI::TreeNodeInsertChildrenBaseMI;
    void insertChildren(const COSClient* client, const vqArray_tag* children, std::size_t count,
        const COSInterfacePtr& parent, const COSInterfacePtr& sibling) const override;
};

/// Raises, before any link changes, unless every element of the array may become a child in
/// the tree of root: valid, without a parent, not the root, of a class that shares a
/// heterogeneous root class with the root's when the two differ.
void validateNewChildren(const vqArray_tag* children, std::size_t count, const COSInterfacePtr& root);

/// Links the children, in order, into parent's children directly before sibling (at the end for
/// none). A child met twice raises error; whatever stops the linking (that, a listener, out of
/// memory) first takes the children linked so far out again: all or none go in.
void connectChildren(const COSClient* client, const vqArray_tag* children, std::size_t count,
    const COSInterfacePtr& parent, const COSInterfacePtr& sibling, const resource_core::BaseMsgID& error);

} // namespace tesk
