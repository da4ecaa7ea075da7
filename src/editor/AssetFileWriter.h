#pragma once
// AssetFileWriter: writes loaded data assets back into their files, so that the editor can save a
// graph (its main object and node sub-objects) and the graph's view state.
//
// The stored document is the base of what is written: its GUID, the ids of its objects and the order
// of its keys stay; values the objects still hold are kept in their stored spelling ("1" stays "1",
// a dashed GUID stays dashed); keys and objects the program does not know (fields of other versions,
// objects of unknown types) are written back as they were. Saving an unchanged asset leaves its file
// as it is, byte for byte. Objects destroyed since the file was loaded are left out; objects made
// since (new nodes) are appended with ids after the highest in use, remembered for the process so
// that later saves keep them.
//
// Files are written to a temporary file in the same folder and renamed over the old one, every file
// of one Save only once all of them were written, so a failed save leaves the old files whole.

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Object.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

class AssetFileWriter
{
public:
    explicit AssetFileWriter(Engine::AssetDatabase& assets) : assets_(assets) {}

    struct Document
    {
        /// Project path of the file ("Assets/Resources/Story/Intro.asset").
        std::string assetPath;
        Engine::Object* main = nullptr;
        /// Sub-objects made since the file was loaded (the ones loaded from it are found by the file).
        std::vector<Engine::Object*> added;
        /// Sub-objects left out of the file though they still exist (deleted nodes an undo may bring
        /// back), loaded ones and added ones saved before alike.
        std::vector<Engine::Object*> left;
        /// When set, the file's text as it is to be written instead of the rendered one (the text it
        /// had when it was opened, once every edit was undone).
        std::optional<std::string> text;
    };

    /// Writes every document; false (and `problem` naming the file) when one cannot be read or
    /// written, in which case no file changed.
    bool Save(std::span<const Document> documents, std::string& problem);
    /// The text the document is written as; nothing (and `problem`) when its file cannot be read.
    std::optional<std::string> Render(const Document& document, std::string& problem);

private:
    Engine::AssetDatabase& assets_;
};

} // namespace Tarn::Plotweaver::Graph
