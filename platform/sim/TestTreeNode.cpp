#include "sim/TestTreeNode.h"

#include <tesk/COSIterator.h>

namespace tesk::sim {

namespace {
int gLiveNodes = 0;
}

TestTreeNode::TestTreeNode(const char* name, bool visible)
    : name_(name)
    , visible_(visible)
{
    ++gLiveNodes;
}

TestTreeNode::~TestTreeNode()
{
    // A node that goes away must leave no dangling links behind.
    unlink();
    for (TestTreeNode* child = firstChild_; child;) {
        TestTreeNode* next = child->right_;
        child->up_ = child->left_ = child->right_ = nullptr;
        child = next;
    }
    --gLiveNodes;
}

COSInterfacePtr TestTreeNode::make(const char* name, bool visible)
{
    auto* node = new TestTreeNode(name, visible);
    node->selfDeleting_ = true;
    return COSInterfacePtr(node);
}

TestTreeNode* TestTreeNode::of(COSInterface* object)
{
    return dynamic_cast<TestTreeNode*>(object);
}

int TestTreeNode::liveCount()
{
    return gLiveNodes;
}

TestTreeNode::VisibleFlagLog& TestTreeNode::visibleFlagLog()
{
    static VisibleFlagLog log;
    return log;
}

void TestTreeNode::appendChild(TestTreeNode* child)
{
    insertRightOf(child, lastChild_ == child ? child->left_ : lastChild_);
}

void TestTreeNode::insertRightOf(TestTreeNode* child, TestTreeNode* sibling)
{
    if (!child || child == this || child == sibling)
        return;
    child->unlink();
    child->up_ = this;
    TestTreeNode* next = sibling ? sibling->right_ : firstChild_;
    child->left_ = sibling;
    child->right_ = next;
    if (sibling)
        sibling->right_ = child;
    else
        firstChild_ = child;
    if (next)
        next->left_ = child;
    else
        lastChild_ = child;
}

void TestTreeNode::unlink()
{
    if (up_) {
        if (up_->firstChild_ == this)
            up_->firstChild_ = right_;
        if (up_->lastChild_ == this)
            up_->lastChild_ = left_;
    }
    if (left_)
        left_->right_ = right_;
    if (right_)
        right_->left_ = left_;
    up_ = left_ = right_ = nullptr;
}

COSInterfacePtr TestTreeNode::firstVisible(TestTreeNode* start, TestTreeNode* TestTreeNode::*link, bool flag)
{
    VisibleFlagLog& log = visibleFlagLog();
    ++(flag ? log.withTrue : log.withFalse);
    TestTreeNode* node = start;
    while (node && !node->visible_)
        node = node->*link;
    return node;
}

void TestTreeNode::addChild(const COSClient*, COSInterfacePtr child)
{
    appendChild(of(child));
}

void TestTreeNode::addChildRightOf(const COSClient*, COSInterfacePtr child, COSInterfacePtr sibling)
{
    insertRightOf(of(child), of(sibling));
}

void TestTreeNode::addChildLeftOf(const COSClient*, COSInterfacePtr child, COSInterfacePtr sibling)
{
    TestTreeNode* right = of(sibling);
    if (!right)
        appendChild(of(child));
    else
        insertRightOf(of(child), right->left_);
}

void TestTreeNode::removeChild(const COSClient*, COSInterfacePtr child)
{
    TestTreeNode* node = of(child);
    if (node && node->up_ == this)
        node->unlink();
}

COSIterator TestTreeNode::getDynamicProperties()
{
    return COSIterator();
}

void TestTreeNode::releaseReference()
{
    --external_;
    deleteWhenUnreferenced();
}

void TestTreeNode::releaseInternalReference()
{
    --internal_;
    deleteWhenUnreferenced();
}

void TestTreeNode::internalToExternal()
{
    --internal_;
    ++external_;
}

void TestTreeNode::externalToInternal()
{
    ++internal_;
    --external_;
}

void TestTreeNode::deleteWhenUnreferenced()
{
    if (selfDeleting_ && external_ == 0 && internal_ == 0)
        delete this;
}

} // namespace tesk::sim
