// The queryable execution stack: one frame per function call in progress, innermost last. It is
// the process's, so calls made without a dispatcher are on it too.
#pragma once

class Mfh_DOVRIK_fn;

// The frame of one call for the life of the call, left on return and on a raise alike.
class MExecutionFrame {
public:
    explicit MExecutionFrame(Mfh_DOVRIK_fn* function);
    ~MExecutionFrame();
    MExecutionFrame(const MExecutionFrame&) = delete;
    MExecutionFrame& operator=(const MExecutionFrame&) = delete;
};
