// Functions the dispatcher resolves names to.
#pragma once

struct vqArray_tag;

// A callable function: nlhs outputs (at least one slot, all null on entry) and nrhs inputs.
class Mfunction_handle {
public:
    virtual ~Mfunction_handle() = default;
    virtual void dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) = 0;
};

// A function of the environment: written in its language or built in.
class Mfh_DOVRIK_fn : public Mfunction_handle { };
