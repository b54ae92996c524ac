#include "stage/media/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/media/ClippingNode.h"
#include "stage/media/DrawNode.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/LabelTTF.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/PngWriter.h"
#include "stage/media/ProgressTimer.h"
#include "stage/media/ScreenFont.h"
#include "stage/media/ScrollView.h"
#include "stage/media/Sprite.h"
#include "stage/media/Utf8.h"

namespace stage {

namespace {

constexpr const char* kTag = "render";
// Far beyond any screen; keeps a mistyped size from asking for gigabytes.
constexpr int kMaxSide = 8192;

// Straight (not premultiplied) colour, each channel in [0, 1].
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba tintOf(const Node& node) {
    const Color3B c = node.getDisplayedColor();
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, node.getDisplayedOpacity() / 255.0f};
}

Rgba modulate(Rgba colour, Rgba tint) {
    return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
}

Rgba fromBytes(Color4B c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// A placeholder colour that stays the same for a name from run to run (FNV-1a),
// kept in the middle range so both the box and its darker border show on black.
Rgba colourForName(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char ch : name)
        hash = (hash ^ ch) * 16777619u;
    auto channel = [hash](int shift) { return (80 + ((hash >> shift) & 0x7F)) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1};
}

Rgba darker(Rgba c) {
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
}

// A world window that a clipping ancestor lets its content through.
struct ClipWindow {
    Rect world;
    bool inverted = false;
    bool shows(Vec2 point) const { return world.containsPoint(point) != inverted; }
};

// One node to paint, with the transform and the clipping its ancestors give it.
struct DrawItem {
    Node* node = nullptr;
    AffineTransform toWorld;
    std::vector<ClipWindow> clips;

    bool shows(Vec2 world) const {
        return std::all_of(clips.begin(), clips.end(),
                           [world](const ClipWindow& c) { return c.shows(world); });
    }
};

float blendFactor(unsigned factor, float srcChannel, float srcAlpha, float dstChannel) {
    switch (factor) {
        case BLEND_ZERO:
            return 0;
        case BLEND_ONE:
            return 1;
        case BLEND_SRC_COLOR:
            return srcChannel;
        case BLEND_ONE_MINUS_SRC_COLOR:
            return 1 - srcChannel;
        case BLEND_SRC_ALPHA:
            return srcAlpha;
        case BLEND_ONE_MINUS_SRC_ALPHA:
            return 1 - srcAlpha;
        // The screen is opaque.
        case BLEND_DST_ALPHA:
            return 1;
        case BLEND_ONE_MINUS_DST_ALPHA:
            return 0;
        case BLEND_DST_COLOR:
            return dstChannel;
        case BLEND_ONE_MINUS_DST_COLOR:
            return 1 - dstChannel;
        default:
            return 1;
    }
}

// The columns and rows of the pixels whose centres may fall in a world box.
struct PixelSpan {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // half-open
};

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
        for (std::size_t i = 3; i < pixels_.size(); i += 4)
            pixels_[i] = 255;
    }

    Vec2 worldAt(int x, int y) const { return {x + 0.5f, height_ - y - 0.5f}; }

    PixelSpan spanOf(const Rect& world) const {
        // NaN (from a broken transform) counts as 0, so the span is empty rather than undefined.
        auto clampTo = [](float v, int limit) {
            return v > 0 ? static_cast<int>(std::min(v, float(limit))) : 0;
        };
        PixelSpan span;
        span.x0 = clampTo(std::floor(world.getMinX()), width_);
        span.x1 = clampTo(std::ceil(world.getMaxX()), width_);
        span.y0 = clampTo(std::floor(height_ - world.getMaxY()), height_);
        span.y1 = clampTo(std::ceil(height_ - world.getMinY()), height_);
        return span;
    }

    // A (ONE, …) source factor is the device's premultiplied-texture blend, so
    // the colour is premultiplied first; other factors take it as it is.
    void blend(int x, int y, Rgba src, BlendFunc func) {
        std::uint8_t* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        if (func.src == BLEND_ONE) src = {src.r * src.a, src.g * src.a, src.b * src.a, src.a};
        const float in[3] = {src.r, src.g, src.b};
        for (int i = 0; i < 3; ++i) {
            const float dst = px[i] / 255.0f;
            const float out = in[i] * blendFactor(func.src, in[i], src.a, dst) +
                              dst * blendFactor(func.dst, in[i], src.a, dst);
            px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
        }
    }

    std::vector<std::uint8_t> take() { return std::move(pixels_); }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

bool isCollapsed(const AffineTransform& t) {
    return std::abs(t.a * t.d - t.b * t.c) < 1e-6f;
}

// Every pixel whose centre falls inside `area` (half-open, in the space that
// `toWorld` maps from) and inside the item's clips gets the colour `shade`
// returns for the centre's local point.
template <class Shade>
void paintArea(Canvas& canvas, const DrawItem& item, const AffineTransform& toWorld, const Rect& area,
               BlendFunc blend, Shade&& shade) {
    if (area.width() <= 0 || area.height() <= 0 || isCollapsed(toWorld)) return;
    const AffineTransform toLocal = toWorld.inverted();
    const PixelSpan span = canvas.spanOf(toWorld.apply(area));
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            const Vec2 world = canvas.worldAt(x, y);
            if (!item.shows(world)) continue;
            const Vec2 p = toLocal.apply(world);
            if (p.x < area.getMinX() || p.x >= area.getMaxX() || p.y < area.getMinY() ||
                p.y >= area.getMaxY())
                continue;
            const Rgba colour = shade(p);
            if (colour.a > 0) canvas.blend(x, y, colour, blend);
        }
    }
}

// How long one screen pixel is along the local x and y axes of a transform.
Vec2 localPixel(const AffineTransform& t) {
    const float sx = std::hypot(t.a, t.b);
    const float sy = std::hypot(t.c, t.d);
    return {sx > 0 ? 1 / sx : 0, sy > 0 ? 1 / sy : 0};
}

// A flat box with a one-pixel darker border: what a picture that is absent shows.
template <class Keep>
void paintPlaceholder(Canvas& canvas, const DrawItem& item, const AffineTransform& toWorld, const Rect& box,
                      const std::string& name, Keep&& keep) {
    const Rgba fill = modulate(colourForName(name), tintOf(*item.node));
    const Rgba border = darker(fill);
    const Vec2 pixel = localPixel(toWorld);
    paintArea(canvas, item, toWorld, box, item.node->getBlendFunc(), [&](Vec2 p) {
        if (!keep(p)) return Rgba{};
        const bool edge = p.x < box.getMinX() + pixel.x || p.x >= box.getMaxX() - pixel.x ||
                          p.y < box.getMinY() + pixel.y || p.y >= box.getMaxY() - pixel.y;
        return edge ? border : fill;
    });
}

// --- sprites -----------------------------------------------------------------------

std::string placeholderName(const Sprite& sprite) {
    const SpriteFrame* frame = sprite.getSpriteFrame();
    if (frame != nullptr && !frame->getName().empty()) return frame->getName();
    if (const Texture2D* texture = sprite.getTexture()) return texture->getPath();
    return sprite.getName();
}

// Where the trimmed rectangle of the frame lies in the sprite's own space: the
// content's centre moved by the frame offset.
Rect trimmedQuad(const Sprite& sprite) {
    const Size content = sprite.getContentSize();
    const Size trimmed = sprite.getTextureRect().size;
    const Vec2 centre = Vec2(content.width / 2, content.height / 2) + sprite.getFrameOffset();
    return Rect(centre.x - trimmed.width / 2, centre.y - trimmed.height / 2, trimmed.width, trimmed.height);
}

// The texel under a point of the trimmed quad (u, v in [0, 1), v from the bottom).
// A rotated frame lies turned a quarter clockwise in its texture.
Color4B texelAt(const Texture2D& texture, const Rect& rect, bool rotated, float u, float v) {
    float tx = rect.getMinX() + u * rect.width();
    float ty = rect.getMinY() + (1 - v) * rect.height();
    if (rotated) {
        tx = rect.getMinX() + v * rect.height();
        ty = rect.getMinY() + u * rect.width();
    }
    return texture.pixelAt(static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)));
}

// Paints a sprite's frame through `toWorld` (its own transform, or that of a node
// that shows the sprite's picture for it); `keep` decides which local points show.
template <class Keep>
void paintSpriteThrough(Canvas& canvas, const DrawItem& item, const Sprite& sprite,
                        const AffineTransform& toWorld, Rgba tint, BlendFunc blend, Keep&& keep) {
    const Texture2D* texture = sprite.getTexture();
    const Size content = sprite.getContentSize();
    if (texture == nullptr || !texture->hasPixels()) {
        paintPlaceholder(canvas, item, toWorld, Rect(Vec2(), content), placeholderName(sprite), keep);
        return;
    }
    const Rect quad = trimmedQuad(sprite);
    const Rect rect = sprite.getTextureRect();
    const bool rotated = sprite.isTextureRectRotated();
    const bool flipX = sprite.isFlipX();
    const bool flipY = sprite.isFlipY();
    paintArea(canvas, item, toWorld, Rect(Vec2(), content), blend, [&](Vec2 p) {
        if (!keep(p)) return Rgba{};
        // A flipped sprite mirrors its whole content, the frame offset with it.
        if (flipX) p.x = content.width - p.x;
        if (flipY) p.y = content.height - p.y;
        const float u = (p.x - quad.getMinX()) / quad.width();
        const float v = (p.y - quad.getMinY()) / quad.height();
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return Rgba{};
        return modulate(fromBytes(texelAt(*texture, rect, rotated, u, v)), tint);
    });
}

void paintSprite(Canvas& canvas, const DrawItem& item, const Sprite& sprite) {
    if (sprite.getSpriteFrame() == nullptr) return;
    paintSpriteThrough(canvas, item, sprite, item.toWorld, tintOf(sprite), sprite.getBlendFunc(),
                       [](Vec2) { return true; });
}

// The part of a sweep that starts at twelve o'clock and runs clockwise (or
// anticlockwise) round `centre`, `fraction` of a full turn long.
bool insideSweep(Vec2 p, Vec2 centre, float fraction, bool anticlockwise) {
    if (fraction >= 1) return true;
    if (fraction <= 0) return false;
    constexpr float kTurn = 6.28318531f;
    // Measured clockwise from straight up, in [0, one turn).
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    if (angle < 0) angle += kTurn;
    if (anticlockwise) angle = kTurn - angle;
    return angle <= fraction * kTurn;
}

// The timer's sprite, in the timer's own space, cut to the bar's shown part or
// to the pie slice of the sweep.
void paintProgressTimer(Canvas& canvas, const DrawItem& item, const ProgressTimer& timer) {
    const Sprite* sprite = timer.getSprite();
    if (sprite == nullptr || sprite->getSpriteFrame() == nullptr || timer.getPercentage() <= 0) return;
    const Rgba tint = tintOf(timer);
    const BlendFunc blend = sprite->getBlendFunc();
    if (timer.getType() == ProgressTimerType::Bar) {
        const Rect shown = timer.getBarShownRect();
        paintSpriteThrough(canvas, item, *sprite, item.toWorld, tint, blend, [&](Vec2 p) {
            return p.x >= shown.getMinX() && p.x < shown.getMaxX() && p.y >= shown.getMinY() &&
                   p.y < shown.getMaxY();
        });
        return;
    }
    const Size content = timer.getContentSize();
    const Vec2 centre(timer.getMidpoint().x * content.width, timer.getMidpoint().y * content.height);
    const float fraction = timer.getPercentage() / 100;
    const bool anticlockwise = timer.isReverseDirection();
    paintSpriteThrough(canvas, item, *sprite, item.toWorld, tint, blend,
                       [&](Vec2 p) { return insideSweep(p, centre, fraction, anticlockwise); });
}

// --- colour layers, draw nodes, particles --------------------------------------------

void paintColorLayer(Canvas& canvas, const DrawItem& item) {
    const Rgba colour = tintOf(*item.node);
    paintArea(canvas, item, item.toWorld, Rect(Vec2(), item.node->getContentSize()),
              item.node->getBlendFunc(), [colour](Vec2) { return colour; });
}

bool insidePolygon(const std::vector<Vec2>& points, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i];
        const Vec2 b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float distanceToOutline(const std::vector<Vec2>& points, Vec2 p) {
    float best = INFINITY;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 edge = points[i] - points[j];
        const float lengthSquared = edge.lengthSquared();
        const float t =
            lengthSquared > 0 ? std::clamp((p - points[j]).dot(edge) / lengthSquared, 0.0f, 1.0f) : 0;
        best = std::min(best, p.distance(points[j] + edge * t));
    }
    return best;
}

Rgba fromColor4F(const Color4F& c, float opacity) {
    return {c.r, c.g, c.b, c.a * opacity};
}

// Filled in their own colours and faded with the node's opacity; the border lies
// centred on the outline, as wide as the node asks.
void paintDrawNode(Canvas& canvas, const DrawItem& item, const DrawNode& shapes) {
    const float opacity = shapes.getDisplayedOpacity() / 255.0f;
    const Vec2 pixel = localPixel(item.toWorld);
    const float thinnest = 0.75f * std::max(pixel.x, pixel.y);
    for (const DrawPolygon& polygon : shapes.getPolygons()) {
        if (polygon.points.size() < 3) continue;
        // However thin, a border stays an unbroken line of pixels.
        const float halfBorder = polygon.borderColor.a > 0 && polygon.borderWidth > 0
                                     ? std::max(polygon.borderWidth / 2, thinnest)
                                     : 0;
        Rect bounds(polygon.points.front(), Size());
        for (const Vec2& point : polygon.points)
            bounds = bounds.unionWith(Rect(point, Size()));
        bounds = Rect(bounds.getMinX() - halfBorder, bounds.getMinY() - halfBorder,
                      bounds.width() + 2 * halfBorder, bounds.height() + 2 * halfBorder);
        const Rgba fill = fromColor4F(polygon.fillColor, opacity);
        const Rgba border = fromColor4F(polygon.borderColor, opacity);
        paintArea(canvas, item, item.toWorld, bounds, shapes.getBlendFunc(), [&](Vec2 p) {
            if (halfBorder > 0 && distanceToOutline(polygon.points, p) <= halfBorder) return border;
            return insidePolygon(polygon.points, p) ? fill : Rgba{};
        });
    }
}

// A rough picture: each live particle a small square dot that fades as it ages.
void paintParticles(Canvas& canvas, const DrawItem& item, const ParticleSystem& system) {
    const ParticleConfig& config = system.getConfig();
    const Rgba base = modulate(colourForName(system.getTextureFile()), tintOf(system));
    const float scale =
        std::sqrt(std::abs(item.toWorld.a * item.toWorld.d - item.toWorld.b * item.toWorld.c));
    const float side = std::clamp(config.startParticleSize * scale / 4, 2.0f, 6.0f);
    for (const Particle& particle : system.getParticles()) {
        const float life =
            particle.life > 0 ? std::clamp(particle.timeToLive / particle.life, 0.0f, 1.0f) : 1;
        const Rgba dot{base.r, base.g, base.b, base.a * (0.3f + 0.5f * life)};
        const Vec2 at = item.toWorld.apply(particle.position);
        paintArea(canvas, item, AffineTransform::identity(),
                  Rect(at.x - side / 2, at.y - side / 2, side, side), system.getBlendFunc(),
                  [dot](Vec2) { return dot; });
    }
}

// --- labels ------------------------------------------------------------------------------

std::vector<std::u32string> splitLines(const std::string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t code : decodeUtf8(text)) {
        if (code == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(code);
    }
    return lines;
}

// Each glyph from the font's picture, or a box named after the font when the
// picture is absent.
void paintGlyphs(Canvas& canvas, const DrawItem& item, const std::vector<GlyphQuad>& glyphs,
                 const std::function<const Texture2D*(int page)>& pageTexture, const std::string& fontName) {
    const Rgba tint = tintOf(*item.node);
    const BlendFunc blend = item.node->getBlendFunc();
    for (const GlyphQuad& glyph : glyphs) {
        const Texture2D* texture = pageTexture(glyph.page);
        const Rect& quad = glyph.quad;
        if (texture == nullptr || !texture->hasPixels() || glyph.textureRect.width() <= 0) {
            paintPlaceholder(canvas, item, item.toWorld, quad, fontName, [](Vec2) { return true; });
            continue;
        }
        paintArea(canvas, item, item.toWorld, quad, blend, [&](Vec2 p) {
            const float u = (p.x - quad.getMinX()) / quad.width();
            const float v = (p.y - quad.getMinY()) / quad.height();
            return modulate(fromBytes(texelAt(*texture, glyph.textureRect, false, u, v)), tint);
        });
    }
}

void paintLabelAtlas(Canvas& canvas, const DrawItem& item, const LabelAtlas& label) {
    const Texture2D* texture = label.getTexture();
    paintGlyphs(
        canvas, item, label.getGlyphQuads(), [texture](int) { return texture; }, label.getCharMapFile());
}

void paintLabelBMFont(Canvas& canvas, const DrawItem& item, const LabelBMFont& label) {
    paintGlyphs(
        canvas, item, label.getGlyphQuads(), [&label](int page) { return label.getPageTexture(page); },
        label.getFntFile());
}

// No font is rasterised: the text is drawn with the built-in glyphs, scaled so
// one glyph advance (5 columns and a gap) is the width the label's size estimate
// gives a character, and placed in the box as the label aligns it.
void paintLabelTTF(Canvas& canvas, const DrawItem& item, const LabelTTF& label) {
    using namespace screen_font;
    const std::vector<std::u32string> lines = splitLines(label.getString());
    const Size cell = LabelTTF::estimateTextSize("M", label.getFontSize());
    if (cell.width <= 0 || cell.height <= 0) return;
    const float unit = cell.width / (kGlyphWidth + 1);
    const float topGap = (cell.height - kGlyphHeight * unit) / 2;

    const Size box = label.getContentSize();
    const float blockHeight = cell.height * static_cast<float>(lines.size());
    float blockTop = box.height;
    if (label.getVerticalAlignment() == TextVAlignment::Center) blockTop = (box.height + blockHeight) / 2;
    if (label.getVerticalAlignment() == TextVAlignment::Bottom) blockTop = blockHeight;
    std::vector<float> lineLeft;
    float widest = 0;
    for (const std::u32string& line : lines) {
        const float width = cell.width * static_cast<float>(line.size());
        widest = std::max(widest, width);
        float left = 0;
        if (label.getHorizontalAlignment() == TextHAlignment::Center) left = (box.width - width) / 2;
        if (label.getHorizontalAlignment() == TextHAlignment::Right) left = box.width - width;
        lineLeft.push_back(left);
    }

    const Rgba ink = tintOf(label);
    const float blockLeft = *std::min_element(lineLeft.begin(), lineLeft.end());
    const Rect block(blockLeft, blockTop - blockHeight, widest, blockHeight);
    paintArea(canvas, item, item.toWorld, block, label.getBlendFunc(), [&](Vec2 p) {
        const float fromTop = blockTop - p.y;
        if (fromTop < 0) return Rgba{};
        const auto lineIndex = static_cast<std::size_t>(fromTop / cell.height);
        if (lineIndex >= lines.size()) return Rgba{};
        const float lineTop = blockTop - cell.height * static_cast<float>(lineIndex);
        const auto row = static_cast<int>(std::floor((lineTop - topGap - p.y) / unit));
        const float column = (p.x - lineLeft[lineIndex]) / unit;
        if (row < 0 || row >= kGlyphHeight || column < 0) return Rgba{};
        const auto charIndex = static_cast<std::size_t>(column / (kGlyphWidth + 1));
        const int glyphColumn = static_cast<int>(column) - static_cast<int>(charIndex) * (kGlyphWidth + 1);
        const std::u32string& line = lines[lineIndex];
        if (charIndex >= line.size() || glyphColumn >= kGlyphWidth) return Rgba{};
        return isInk(glyphFor(line[charIndex]), glyphColumn, row) ? ink : Rgba{};
    });
}

// --- the walk ----------------------------------------------------------------------------

// What a node lets through to its children.
std::vector<ClipWindow> clipsForChildren(const Node& node, std::vector<ClipWindow> clips) {
    if (const auto* clipper = dynamic_cast<const ClippingNode*>(&node)) {
        if (clipper->getStencil() != nullptr)
            clips.push_back({clipper->getStencilWorldRect(), clipper->isInverted()});
    } else if (const auto* view = dynamic_cast<const ScrollView*>(&node)) {
        if (view->isClippingToBounds()) clips.push_back({view->getViewRect(), false});
    }
    return clips;
}

// The scene graph's draw order: children with a negative local z, the node, then
// the others. Invisible nodes hide their whole subtree.
void collect(Node* node, const AffineTransform& toWorld, const std::vector<ClipWindow>& clips,
             std::vector<DrawItem>& items) {
    if (!node->isVisible()) return;
    const std::vector<ClipWindow> inner = clipsForChildren(*node, clips);
    const std::vector<Node*>& children = node->getChildren();
    auto visit = [&](Node* child) { collect(child, toWorld * child->nodeToParentTransform(), inner, items); };
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i]);
    items.push_back({node, toWorld, clips});
    for (; i < children.size(); ++i)
        visit(children[i]);
}

void paintNode(Canvas& canvas, const DrawItem& item) {
    Node* node = item.node;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return paintSprite(canvas, item, *sprite);
    if (auto* timer = dynamic_cast<ProgressTimer*>(node)) return paintProgressTimer(canvas, item, *timer);
    if (dynamic_cast<LayerColor*>(node) != nullptr) return paintColorLayer(canvas, item);
    if (auto* shapes = dynamic_cast<DrawNode*>(node)) return paintDrawNode(canvas, item, *shapes);
    if (auto* system = dynamic_cast<ParticleSystem*>(node)) return paintParticles(canvas, item, *system);
    if (auto* label = dynamic_cast<LabelTTF*>(node)) return paintLabelTTF(canvas, item, *label);
    if (auto* label = dynamic_cast<LabelAtlas*>(node)) return paintLabelAtlas(canvas, item, *label);
    if (auto* label = dynamic_cast<LabelBMFont*>(node)) return paintLabelBMFont(canvas, item, *label);
}

struct PictureSize {
    int width;
    int height;
};

// The design size the game set, in whole pixels.
PictureSize designPictureSize() {
    const Size design = Director::get().getWinSize();
    return {static_cast<int>(std::lround(design.width)), static_cast<int>(std::lround(design.height))};
}

}  // namespace

std::vector<std::uint8_t> ScreenRenderer::renderRunningScene() {
    const PictureSize size = designPictureSize();
    return render(Director::get().getRunningScene(), size.width, size.height);
}

std::vector<std::uint8_t> ScreenRenderer::render(Node* root, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        STAGE_LOG_ERROR(kTag, "no picture of %d x %d pixels", width, height);
        return {};
    }
    Canvas canvas(width, height);
    if (root == nullptr) return canvas.take();

    std::vector<DrawItem> items;
    collect(root, root->nodeToWorldTransform(), {}, items);
    // A higher global z draws later, above everything of a lower one.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    for (const DrawItem& item : items)
        paintNode(canvas, item);
    return canvas.take();
}

bool ScreenRenderer::writeRunningScene(const std::string& pngPath) {
    const std::vector<std::uint8_t> picture = renderRunningScene();
    if (picture.empty()) return false;
    const PictureSize size = designPictureSize();
    return writePng(pngPath, picture.data(), size.width, size.height);
}

}  // namespace stage
