// Work spread over a few child processes (the Swiss Ephemeris keeps global
// state, so threads will not do), each writing its results straight into
// memory that the parent shares.  Every item's result depends on the item
// alone, so the output is the same whatever the number of processes.
#pragma once

#include <cstddef>
#include <functional>

// Zeroed memory shared with every child forked after it is made; freed
// with the object.
class SharedBlock {
public:
    explicit SharedBlock(size_t bytes);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;
    void* data() const { return data_; }

private:
    void* data_;
    size_t bytes_;
};

// `count` objects of a trivially copyable type in such memory.
template <typename T>
class Shared {
public:
    explicit Shared(size_t count) : block_(count * sizeof(T)) {}
    T& operator[](size_t i) { return static_cast<T*>(block_.data())[i]; }

private:
    SharedBlock block_;
};

// Runs work(i) for every i below count, the items dealt out in turn to the
// child processes; each child first runs `start` (to open what it must not
// share with the others) and fails when `ok` says so after its work.
// False when a child failed or could not be started.
bool in_processes(int count, const std::function<void(int)>& work, void (*start)(), bool (*ok)());
