#include "sequencer/ClipStorage.h"

#include "sequencer/ClipPlayable.h"

namespace Tarn::Corvale::Sequencer
{

namespace
{
// A wait clip takes 56 bytes, the clips that drive a component somewhat more; with the track's
// pointer to the clip, most tracks fit in the first block.
constexpr std::size_t ClipStorageBytesPerClip = 128;
} // namespace

void DestroyClipPlayable::operator()(ClipPlayable* playable) const noexcept
{
    playable->~ClipPlayable();
}

ClipStorage::ClipStorage(std::size_t expectedClips, std::pmr::memory_resource* upstream)
    : memory_(ClipStorageBytesPerClip * (expectedClips + 1), upstream) // + 1: the initial size must not be 0
{
}

} // namespace Tarn::Corvale::Sequencer
