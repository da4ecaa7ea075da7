#pragma once

namespace Tarn::Plotweaver::PlotweaverCore
{
/// Registers the editor's types, the story node kinds and the story editor's views; call before
/// making a story editor.
void RegisterStoryEditorTypes();
} // namespace Tarn::Plotweaver::PlotweaverCore
