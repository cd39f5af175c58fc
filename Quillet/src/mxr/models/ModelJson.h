/*
 * Declares how each output model record is written as JSON, one appendJson overload per record
 * type, all appending to one shared writer. The writer and every record are only declared by name
 * here. The overloads take them by reference, so this header compiles without the model headers,
 * and a caller includes the definitions of the records it passes.
 */
#pragma once

namespace Quillet {
// Known here only by name. Each overload takes it by reference and appends to it.
class JsonWriter;
}

namespace Quillet::mxr::models {

struct Asset;
struct AssetContent;
struct Blur;
struct Border;
struct Color;
struct ColorStop;
struct Component;
struct Destination;
struct Grid;
struct Layer;
struct Link;
struct Rect;
struct Screen;
struct Shadow;
struct Snapshot;
struct StyleRange;
struct TextStyle;

// One writing operation per output record: each appends the record's object, members in their
// fixed order, optional members left out before their key is written.
void appendJson(JsonWriter& writer, const Asset& asset);
void appendJson(JsonWriter& writer, const AssetContent& content);
void appendJson(JsonWriter& writer, const Blur& blur);
void appendJson(JsonWriter& writer, const Border& border);
void appendJson(JsonWriter& writer, const Color& color);
void appendJson(JsonWriter& writer, const ColorStop& stop);
void appendJson(JsonWriter& writer, const Component& component);
void appendJson(JsonWriter& writer, const Destination& destination);
void appendJson(JsonWriter& writer, const Grid& grid);
void appendJson(JsonWriter& writer, const Layer& layer);
void appendJson(JsonWriter& writer, const Link& link);
void appendJson(JsonWriter& writer, const Rect& rect);
void appendJson(JsonWriter& writer, const Screen& screen);
void appendJson(JsonWriter& writer, const Shadow& shadow);
void appendJson(JsonWriter& writer, const Snapshot& snapshot);
void appendJson(JsonWriter& writer, const StyleRange& range);
void appendJson(JsonWriter& writer, const TextStyle& style);

} // namespace Quillet::mxr::models
