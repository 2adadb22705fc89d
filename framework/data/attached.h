// Notifying a list of attached objects (a dataset's data sources, a source's links) while the
// handlers may attach or detach some: each object attached on entry is told once, if it is still
// attached when its turn comes. Internal to the layer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fw {

template <class T, class F> void ForEachAttached(const std::vector<T*>& List, F&& Visit) {
    // Notifications run on every scroll: a short list is copied onto the stack, not the heap.
    constexpr std::size_t Short = 16;
    T* OnStack[Short];
    std::vector<T*> OnHeap;
    const std::size_t Count = List.size();
    T* const* Items = OnStack;
    if (Count <= Short)
        std::copy(List.begin(), List.end(), OnStack);
    else
        Items = (OnHeap = List).data();
    for (std::size_t I = 0; I < Count; ++I)
        if (std::find(List.begin(), List.end(), Items[I]) != List.end()) Visit(Items[I]);
}

} // namespace fw
