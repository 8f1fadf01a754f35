#pragma once
// The stand-ins' owner of a Windows handle. They are programs of their own, built apart from
// Pontix as the real ones are, so they carry their own small owner.
#include <windows.h>

namespace pontix::standin {

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace pontix::standin
