// Object-tree files: the one JSON format of scenes, object templates and level templates.
//
//   scene:    { "objects": [ OBJECT, ... ] }
//   template: { "object": OBJECT }
//   OBJECT:   { "name": "ButtonPlay", "tag": "", "active": true,
//               "position": [x, y] | [x, y, z], "scale": [x, y] | [x, y, z], "rotation": deg,
//               "size": [w, h], "anchor": [x, y], "pivot": [x, y], "stretch": [l, b, r, t],
//               "survivesSceneLoad": false,
//               "components": [ { "type": "Image", "Color": [r, g, b, a], ... } ],
//               "children": [ OBJECT, ... ] }
//
// A component lists its fields by the names its type registers. References are strings: an
// object by its path of names from the file's root ("CanvasMenu/ButtonPlay"; "." is a
// template's root), a component as "path#Type", a template, picture or clip by its resource
// path. A press action is { "target": path, "component": Type, "method": name, "arg": value }.
// An animation clip is { "name", "length", "loop", "tracks": [ { "property": "scale" |
// "rotation" | "position" | "alpha", "keys": [ [t, x, y, z] | [t, v], ... ] } ],
// "events": [ { "time": t, "method": name } ] }.
//
// Unknown keys, types and fields, references that lead nowhere, values of the wrong type or out
// of range, and objects nested deeper than 64 levels are errors naming the file and the JSON
// path; a file with any error yields nothing. (A missing picture, sound clip or referenced
// template, or a broken one, is an error line only: the object loads without it, as the game goes
// on without missing content.)
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tandrel {

class Engine;
class Template;

// Parses and builds a tree. `resourcePath` names it in the store, `fileLabel` in messages:
// a failure reads "file: $.path: what is wrong".
Result<std::unique_ptr<Template>> LoadTree(Engine& engine, const std::string& resourcePath,
                                           const std::string& fileLabel, std::string_view text);

// Keeps each file's parsed JSON, beside the text it was parsed from, for as long as the process
// runs, so that a file read again with the same bytes is built without parsing it again. A file
// whose bytes changed in any way is parsed anew; a malformed one is never kept. Off by default:
// the game reads each file a few times and keeps nothing it need not; a harness that starts the
// game thousands of times on the same content turns it on. Switching it off forgets what it kept.
void KeepParsedFiles(bool keep);

// How many files the keeper holds now, and how many of its loads parsed the text; for tests.
struct ParsedFilesCount {
    size_t Kept = 0;
    size_t Parses = 0;
};
ParsedFilesCount CountParsedFiles();

}  // namespace tandrel
