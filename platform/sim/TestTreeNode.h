// TestTreeNode: a bare object with plain tree links and reference counts, for tests.
#pragma once

#include <string>

#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>

namespace tesk::sim {

/// Stands in for an instance where only links, visibility and counting
/// matter: it has no class, no properties and sends nothing. The links hold
/// no references, like the real layouts. A node made by make() deletes
/// itself when its last reference of either kind is given back, so tests
/// hold such nodes through COSInterfacePtr and can watch liveCount(); a node
/// constructed in place only counts.
class TestTreeNode : public COSInterface {
public:
    explicit TestTreeNode(const char* name = "", bool visible = true);
    ~TestTreeNode() override;

    /// A new self-deleting node held by one external reference.
    [[nodiscard]] static COSInterfacePtr make(const char* name, bool visible = true);
    /// The node behind a pointer made by make (null for other objects).
    [[nodiscard]] static TestTreeNode* of(COSInterface* object);

    const char* name() const { return name_.c_str(); }
    void setUserVisible(bool visible) { visible_ = visible; }
    int externalCount() const { return external_; }
    int internalCount() const { return internal_; }
    /// Nodes alive in this process.
    static int liveCount();

    /// How many visible-link calls received true and false, over all nodes.
    struct VisibleFlagLog {
        int withTrue = 0;
        int withFalse = 0;
    };
    static VisibleFlagLog& visibleFlagLog();

    /// Appends child as the last child, unlinking it from a former parent.
    void appendChild(TestTreeNode* child);
    /// Unlinks this node from its parent and siblings.
    void unlink();

    COSInterfacePtr getUp() override { return up_; }
    COSInterfacePtr getDown() override { return firstChild_; }
    COSInterfacePtr getFirstDown() override { return firstChild_; }
    COSInterfacePtr getLastDown() override { return lastChild_; }
    COSInterfacePtr getLeft() override { return left_; }
    COSInterfacePtr getRight() override { return right_; }
    // Each visible link repeats its plain link while the node reached is hidden.
    COSInterfacePtr getVisibleUp(bool flag) override { return firstVisible(up_, &TestTreeNode::up_, flag); }
    COSInterfacePtr getVisibleDown(bool flag) override { return getVisibleFirstDown(flag); }
    COSInterfacePtr getVisibleFirstDown(bool flag) override
    {
        return firstVisible(firstChild_, &TestTreeNode::firstChild_, flag);
    }
    COSInterfacePtr getVisibleLastDown(bool flag) override
    {
        return firstVisible(lastChild_, &TestTreeNode::lastChild_, flag);
    }
    COSInterfacePtr getVisibleLeft(bool flag) override
    {
        return firstVisible(left_, &TestTreeNode::left_, flag);
    }
    COSInterfacePtr getVisibleRight(bool flag) override
    {
        return firstVisible(right_, &TestTreeNode::right_, flag);
    }

    bool isHandle() const override { return true; }
    bool isAllocated() const override { return false; }
    bool isConstructed() const override { return constructed_; }
    bool isBeingDestroyed() const override { return false; }
    bool isDestroyed() const override { return false; }
    bool isUserVisible() const override { return visible_; }
    void acquireLock() override { locked_ = true; }
    bool isLocked() const override { return locked_; }
    void releaseLock() override { locked_ = false; }

    void addChild(const COSClient* client, COSInterfacePtr child) override;
    void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void removeChild(const COSClient* client, COSInterfacePtr child) override;

    COSValue get(const COSClient*, const COSInterfacePtr&) override { return COSValue(); }
    void set(const COSClient*, const COSInterfacePtr&, COSValue) override { }
    void release(const COSClient*, const COSInterfacePtr&, COSValue) override { }

    void send(const COSClient*, COSNameID, COSEventData*) override { }
    void sendPreSet(COSNameID) override { }
    void sendPostSet(COSNameID) override { }
    void sendPreGet(COSNameID) override { }
    void sendPostGet(COSNameID) override { }

    COSInterfacePtr copy(const COSClient*) override { return nullptr; }
    void init() override { }
    void reset() override { }
    void destroy(const COSClient*) override { }
    bool isOkToDestroy(const COSClient*) override { return true; }

    COSIterator getDynamicProperties() override;
    COSInterfacePtr getDynamicProperty(COSNameID) override { return nullptr; }
    COSInterfacePtr getProperty(COSNameID) override { return nullptr; }
    COSClass* getClass() override { return nullptr; }
    void* getData(COSNameID) override { return nullptr; }
    void setData(COSNameID, void*) override { }

    void getReference() override { ++external_; }
    void releaseReference() override;
    void getInternalReference() override { ++internal_; }
    void releaseInternalReference() override;
    void internalToExternal() override;
    void externalToInternal() override;

    void addDynamicProperty(COSPropInfo*) override { }
    void removeDynamicProperty(COSNameID) override { }

    void rootToArray(vqArray_tag*) override { }
    void unrootFromArray(vqArray_tag*) override { }
    void rootArrayToMe(vqArray_tag*) override { }

    void activate() override { constructed_ = true; }

private:
    /// Walks one plain link at a time until a user-visible node or null.
    COSInterfacePtr firstVisible(TestTreeNode* start, TestTreeNode* TestTreeNode::*link, bool flag);
    void insertRightOf(TestTreeNode* child, TestTreeNode* sibling);
    void deleteWhenUnreferenced();

    std::string name_;
    bool visible_;
    bool selfDeleting_ = false;
    bool constructed_ = false;
    bool locked_ = false;
    int external_ = 0;
    int internal_ = 0;
    TestTreeNode* up_ = nullptr;
    TestTreeNode* left_ = nullptr;
    TestTreeNode* right_ = nullptr;
    TestTreeNode* firstChild_ = nullptr;
    TestTreeNode* lastChild_ = nullptr;
};

} // namespace tesk::sim
