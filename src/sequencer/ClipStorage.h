#pragma once
// ClipStorage: the memory of one track's clip playables. A track makes all its clips when a run is
// built and frees them all together when the run goes, and Play builds a new run every time; one
// heap allocation per clip made the allocator most of the cost of a Play. So the playables (and the
// track's list of them) are placed one after the other in a block sized for the track's clip count,
// taken from the run's memory, and a track with bigger or more clips than expected adds blocks.
//
// A ClipPlayablePtr owns its playable's life but not its memory: it runs the destructor, and the
// storage frees the memory when it goes, so the storage must outlive every pointer it made.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

namespace Tarn::Corvale::Sequencer
{

class ClipPlayable;

struct DestroyClipPlayable
{
    void operator()(ClipPlayable* playable) const noexcept;
};
using ClipPlayablePtr = std::unique_ptr<ClipPlayable, DestroyClipPlayable>;

class ClipStorage
{
public:
    /// Room for `expectedClips` clips of the usual size before a second block is needed; the blocks
    /// come from `upstream` (a run's memory, see SequencePlayable).
    explicit ClipStorage(std::size_t expectedClips,
                         std::pmr::memory_resource* upstream = std::pmr::get_default_resource());
    ClipStorage(const ClipStorage&) = delete;
    ClipStorage& operator=(const ClipStorage&) = delete;

    /// Places a T in the storage. A constructor that raises leaves its bytes unused until the
    /// storage goes.
    template <class T, class... Args> ClipPlayablePtr Make(Args&&... args)
    {
        void* memory = memory_.allocate(sizeof(T), alignof(T));
        return ClipPlayablePtr(::new (memory) T(std::forward<Args>(args)...));
    }

    /// For containers that live in the storage too.
    std::pmr::memory_resource* Resource() noexcept { return &memory_; }

private:
    std::pmr::monotonic_buffer_resource memory_;
};

} // namespace Tarn::Corvale::Sequencer
