// DovrikInterfaceDataI: the host interface's data kept by the context.
#pragma once

#include <cstdint>

#include <tesk/ZeroFilledNew.h>

#include "classes/Forward.h"

namespace tesk {

struct ClassSearchNode;

/// Made by teskGetContextData during start-up; the context owns it and
/// deletes it through the virtual destructor.
class DovrikInterfaceDataI : public ZeroFilledNew {
public:
    DovrikInterfaceDataI() = default;
    DovrikInterfaceDataI(const DovrikInterfaceDataI&) = delete;
    DovrikInterfaceDataI& operator=(const DovrikInterfaceDataI&) = delete;
    virtual ~DovrikInterfaceDataI();

    /// The record of what is under construction; null when nothing is.
    ConstructorInstanceData* getConstructionRecord() const { return constructionRecord_; }
    void setConstructionRecord(ConstructorInstanceData* record) { constructionRecord_ = record; }

    /// How many delete methods are running now; the delete road raises and lowers it.
    std::int32_t getDestructorDepth() const { return destructorDepth_; }
    void setDestructorDepth(std::int32_t depth) { destructorDepth_ = depth; }

    /// The innermost name whose class file is being searched or loaded; ClassSearchEntry keeps it.
    ClassSearchNode* getClassSearchStack() const { return classSearchStack_; }
    void setClassSearchStack(ClassSearchNode* head) { classSearchStack_ = head; }

private:
    ClassSearchNode* classSearchStack_ = nullptr;
    ConstructorInstanceData* constructionRecord_ = nullptr;
    std::int32_t destructorDepth_ = 0;
};

/// A new context data object; raises COSOutOfMemoryException when it cannot be had.
DovrikInterfaceDataI* teskGetContextData();

} // namespace tesk
