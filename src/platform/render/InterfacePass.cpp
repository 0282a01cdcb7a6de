// The interface pass: the canvases (depth first, by sorting order), the immediate-mode calls
// and the placeholders' labels, as batches of quads in one vertex buffer; a run of batches is
// drawn into a target with as few state changes as the batches allow.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/detail/GraphicsImpl.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/world/Camera.h"

namespace engine {

namespace {

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

// Needs uiProgram and uiSolidProgram linked and the context current. The uniform locations kept
// here are the ones drawUi sets for each pass.
void Graphics::Impl::setUpInterfacePass() {
    // glUniform1i writes to the program in use, so uiProgram has to be current before its sampler
    // is tied to texture unit 0, the unit drawUi binds to.
    glUseProgram(uiProgram);
    glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
    uiTargetSize = glGetUniformLocation(uiProgram, "uTargetSize");
    uiCoverage = glGetUniformLocation(uiProgram, "uCoverage");
    uiMask = glGetUniformLocation(uiProgram, "uMask");
    uiSolidTargetSize = glGetUniformLocation(uiSolidProgram, "uTargetSize");
    glGenTextures(1, &atlasTexture);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so uiVbo must be
    // bound before the attributes are described. uploadInterface later gives the same buffer name
    // new storage, which leaves this vertex array valid.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    // The offsets 0, 8 and 16 follow the layout of UiVertex: two floats of position, two of
    // texture coordinates, four of colour. A change to that struct has to be repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
}

// Made on first use, by text or by solidUv. uploadInterface tests the pointer itself instead of
// calling this, so uploading never creates an atlas.
TextAtlas& Graphics::Impl::textAtlas() {
    if (!atlas) atlas = std::make_unique<TextAtlas>(engine.service<TextLayout>());
    return *atlas;
}

// An inactive object hides its whole subtree, while an active one whose canvas is disabled is
// passed through and its children are still searched. What is stored are plain pointers into the
// scene, so the scene must not change before collectOverlay has walked them.
void Graphics::Impl::collectCanvases(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* c = object.getComponent<Canvas>(); c && c->enabled()) {
        canvases.emplace_back(c->sortingOrder, c);
        return;  // nested canvases are part of this one
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collectCanvases(object.child(i));
}

// Gives the batch the next vertices belong to: the last one when it would be drawn with the same
// state, else a new one. `texture` must be set for Source::Texture and `target` for
// Source::RenderTexture. The returned reference holds only until another batch is added, so
// vertices are appended straight after the call.
UiBatch& Graphics::Impl::batchFor(Source source, const std::shared_ptr<Texture>* texture,
                                  const std::shared_ptr<RenderTexture>* target, int stencilRef, StencilOp stencil,
                                  bool colorWrite) {
    if (!batches.empty()) {
        UiBatch& last = batches.back();
        const bool sameTexture = source == Source::Texture ? last.texture == *texture
            : source == Source::RenderTexture              ? last.renderTexture == *target
                                                           : true;
        // Only plain test batches are joined. A push or pop changes the stencil for what follows,
        // so it stays a batch of its own, which collectUi relies on to find a mask's shapes again.
        // The last check makes sure that the new vertices directly follow the batch's own, since a
        // batch is a single range of the vertex list.
        if (last.source == source && sameTexture && last.stencilRef == stencilRef && last.stencil == StencilOp::Test &&
            stencil == StencilOp::Test && last.colorWrite == colorWrite &&
            last.first + last.count == static_cast<int>(vertices.size()))
            return last;
    }
    UiBatch b;
    b.source = source;
    if (texture) b.texture = *texture;
    if (target) b.renderTexture = *target;
    b.first = static_cast<int>(vertices.size());
    b.stencilRef = stencilRef;
    b.stencil = stencil;
    b.colorWrite = colorWrite;
    batches.push_back(std::move(b));
    return batches.back();
}

// A plain colour drawn over what is there, or (opaque, outside masks) in its place.
Source Graphics::Impl::solidSource(const Color& c, StencilOp op) {
    // drawUi turns blending off for OpaqueSolid. A shape that marks the stencil stays Solid
    // whatever its alpha.
    return c.a >= 1 && op == StencilOp::Test ? Source::OpaqueSolid : Source::Solid;
}

// A rectangle of no size at the atlas's solid point: its four corners are the same point, so
// cutting it by a fill in picture() still gives that point.
Rect Graphics::Impl::solidUv() {
    const float s = textAtlas().solidPoint();
    return {s, s, 0, 0};
}

// Appends two triangles, a-b-d and a-d-e, sharing the diagonal from (x0, y0) to (x1, y1). The
// batch must be the last one, with its range ending at the end of `vertices`; otherwise its count
// would cover vertices of another batch.
void Graphics::Impl::quad(UiBatch& batch, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, const Color& c) {
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    const UiVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    for (const UiVertex& v : {a, b, d, a, d, e}) vertices.push_back(v);
    batch.count += 6;
    ++stats.uiQuads;
}

void Graphics::Impl::triangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batch.count += 3;
}

// A picture in a rectangle: the sprite's part of its texture (or plain colour), optionally
// cut by a fill.
void Graphics::Impl::picture(UiBatch& batch, Rect r, Rect uv, const Color& c, float fill, Image::FillMethod method) {
    // The fill is limited to 0..1 first: 1.5 draws the whole picture, and -0.2 adds no vertices,
    // leaving the batch possibly empty, which drawUi skips.
    fill = clamp01(fill);
    if (fill >= 1) {
        quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), c);
        return;
    }
    if (fill <= 0) return;
    switch (method) {
        case Image::FillMethod::Horizontal:
            // The texture coordinates are cut by the same fraction as the rectangle, so the
            // picture is uncovered and not squeezed. With width 200 and fill 0.25 the quad is 50
            // pixels wide and shows the left quarter of the sprite.
            quad(batch, r.x, r.y, r.x + r.width * fill, r.yMax(), uv.x, uv.y, uv.x + uv.width * fill, uv.yMax(), c);
            return;
        case Image::FillMethod::Vertical:
            quad(batch, r.x, r.y, r.xMax(), r.y + r.height * fill, uv.x, uv.y, uv.xMax(), uv.y + uv.height * fill, c);
            return;
        case Image::FillMethod::Radial360: {
            // Clockwise from the top, as a fan of thin triangles round the centre.
            const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64)));
            auto at = [&](float angle) {
                // The point on the rectangle's edge in the direction of the angle (0 = up).
                const float dx = std::sin(angle), dy = std::cos(angle);
                // Scales the direction until its longer component is 0.5, which puts the point on
                // the edge of a unit square round (0.5, 0.5). Angle 0 gives (0.5, 1), the middle
                // of the top; 45 degrees gives the corner (1, 1); 90 degrees gives (1, 0.5). The
                // same fractions then place both the position and the texture coordinates.
                const float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                const float fx = 0.5f + dx * s, fy = 0.5f + dy * s;
                return UiVertex{r.x + r.width * fx,
                                r.y + r.height * fy,
                                uv.x + uv.width * fx,
                                uv.y + uv.height * fy,
                                c.r,
                                c.g,
                                c.b,
                                c.a};
            };
            const UiVertex centre{
                r.x + r.width / 2, r.y + r.height / 2, uv.x + uv.width / 2, uv.y + uv.height / 2, c.r, c.g, c.b, c.a};
            const float total = fill * 2 * 3.14159265f;
            // The later angle is passed before the earlier one, so that the triangles wind
            // counter-clockwise like those of quad(), although the fill itself advances clockwise.
            for (int i = 0; i < steps; ++i)
                triangle(batch, centre, at(total * static_cast<float>(i + 1) / static_cast<float>(steps)),
                         at(total * static_cast<float>(i) / static_cast<float>(steps)));
            ++stats.uiQuads;
            return;
        }
    }
}

// The quads of a laid-out text, cached per label while its text and box stay the same.
void Graphics::Impl::text(const void* key, std::int64_t frame, const std::string& value, const std::string& font,
                          const TextBox& box, Rect r, TextAnchor anchor, const Color& c, int stencilRef) {
    if (value.empty() || box.pixelSize <= 0 || c.a < invisibleAlpha) return;
    TextAtlas& a = textAtlas();
    LabelQuads& layout = layouts[key];
    // Width and height count because fitting and alignment depend on them. The atlas generation
    // counts because the stored texture coordinates belong to it. A layout that came out empty is
    // tried again on each call.
    if (layout.quads.empty() || layout.text != value || layout.font != font || layout.pixelSize != box.pixelSize ||
        layout.minPixelSize != box.minPixelSize || layout.width != r.width || layout.height != r.height ||
        layout.anchor != anchor || layout.generation != a.generation()) {
        layout.text = value;
        layout.font = font;
        layout.pixelSize = box.pixelSize;
        layout.minPixelSize = box.minPixelSize;
        layout.width = r.width;
        layout.height = r.height;
        layout.anchor = anchor;
        layout.quads.clear();
        TextBox fitted = box;
        fitted.width = r.width;
        fitted.height = r.height;
        a.layout(value, font, fitted, anchor, layout.quads);
        // Read after layout(), so that if that call moves the atlas to another generation, the
        // stored number is the one these quads belong to.
        layout.generation = a.generation();
    }
    layout.usedFrame = frame;
    if (layout.quads.empty()) return;
    UiBatch& batch = batchFor(Source::Atlas, nullptr, nullptr, stencilRef, StencilOp::Test, true);
    for (const GlyphQuad& g : layout.quads) {
        // A word longer than the box is cut at its sides, like the rest of what overflows it.
        float x0 = g.x0, x1 = g.x1, u0 = g.u0, u1 = g.u1;
        // Texture coordinates are cut in proportion. In a box 100 wide, a glyph from x -10 to 10
        // with u from 0.2 to 0.4 has du 0.01; it is drawn from 0 to 10 with u from 0.3 to 0.4. The
        // test x1 > x0 also keeps the division from meeting a zero width. A box without width cuts
        // nothing.
        if (r.width > 0 && (x0 < 0 || x1 > r.width) && x1 > x0) {
            const float du = (g.u1 - g.u0) / (g.x1 - g.x0);
            x0 = std::max(x0, 0.f), x1 = std::min(x1, r.width);
            if (x1 <= x0) continue;
            u0 = g.u0 + (x0 - g.x0) * du, u1 = g.u0 + (x1 - g.x0) * du;
        }
        quad(batch, r.x + x0, r.y + g.y0, r.x + x1, r.y + g.y1, u0, g.v0, u1, g.v1, c);
    }
}

// One object of a canvas and what is below it.
// `frameHere` is the object's own frame.
void Graphics::Impl::collectUi(GameObject& object, const RectFrame& frameHere, float alpha, int stencil,
                               std::int64_t frame) {
    if (!object.activeInHierarchy()) return;
    // Groups multiply: one of 0.5 inside another of 0.5 leaves its subtree at 0.25. A disabled
    // group has no effect on the alpha.
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (const auto* group = dynamic_cast<const CanvasGroup*>(&object.component(i)); group && group->enabled())
            alpha *= group->alpha;
    const Rect r = frameHere.toScreen(frameHere.rect);
    const Mask* mask = object.getComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;

    // The object's own picture; a mask draws it while marking the stencil.
    const StencilOp op = mask ? StencilOp::Push : StencilOp::Test;
    const bool colorWrite = !mask || mask->showMaskGraphic;
    const int firstVertex = static_cast<int>(vertices.size());
    const std::size_t firstBatch = batches.size();
    bool drewMask = false;
    if (const Image* image = object.getComponent<Image>(); image && image->enabled()) {
        Color c = image->color;
        c.a *= alpha;
        Rect area = r;
        Rect uv = solidUv();
        const std::shared_ptr<Texture>* texture = nullptr;
        if (image->sprite && image->sprite->texture()) {
            const Sprite& s = *image->sprite;
            const float tw = static_cast<float>(s.texture()->width()), th = static_cast<float>(s.texture()->height());
            // The sprite's pixel rectangle as fractions of its texture: x 64 and width 32 in a
            // texture 256 wide become 0.25 and 0.125.
            uv = {static_cast<float>(s.x()) / tw, static_cast<float>(s.y()) / th, static_cast<float>(s.width()) / tw,
                  static_cast<float>(s.height()) / th};
            texture = &s.texture();
            if (image->preserveAspect && s.width() > 0 && s.height() > 0 && r.width > 0 && r.height > 0) {
                const float aspect = static_cast<float>(s.width()) / static_cast<float>(s.height());
                // The largest rectangle of the sprite's shape that fits, centred. A 100 by 50
                // sprite (aspect 2) in a 300 by 100 box becomes 200 wide and moves 50 to the
                // right; in a 100 by 100 box it becomes 50 high and moves up 25.
                if (r.width / r.height > aspect) {
                    area.width = r.height * aspect;
                    area.x = r.x + (r.width - area.width) / 2;
                } else {
                    area.height = r.width / aspect;
                    area.y = r.y + (r.height - area.height) / 2;
                }
            }
        }
        // A mask's picture is added even when it is too faint to see, because its shape is what
        // marks the stencil for the children.
        if (mask || c.a >= invisibleAlpha) {
            UiBatch& batch =
                batchFor(texture ? Source::Texture : solidSource(c, op), texture, nullptr, stencil, op, colorWrite);
            picture(batch, area, uv, c, image->fillAmount, image->fillMethod);
        }
        // Set even when the fill left no shape. The mask then marks nothing, and its children,
        // which look for stencil + 1, stay hidden instead of being clipped to the full rectangle.
        drewMask = mask != nullptr;
    } else if (const RawImage* raw = object.getComponent<RawImage>(); raw && raw->enabled()) {
        Color c = raw->color;
        c.a *= alpha;
        const Rect uv = raw->renderTexture || raw->texture ? raw->uvRect : solidUv();
        if (mask || c.a >= invisibleAlpha) {
            UiBatch& batch = raw->renderTexture
                ? batchFor(Source::RenderTexture, nullptr, &raw->renderTexture, stencil, op, colorWrite)
                : raw->texture ? batchFor(Source::Texture, &raw->texture, nullptr, stencil, op, colorWrite)
                               : batchFor(solidSource(c, op), nullptr, nullptr, stencil, op, colorWrite);
            quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), c);
        }
        drewMask = mask != nullptr;
    }
    if (mask && !drewMask) {  // a mask without a picture clips to its rectangle
        // With colour writes off, the white is never seen; the quad only marks the stencil.
        UiBatch& batch = batchFor(Source::Solid, nullptr, nullptr, stencil, StencilOp::Push, false);
        const Rect uv = solidUv();
        quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.x, uv.y, Color::white());
    }
    if (const Text* label = object.getComponent<Text>(); label && label->enabled()) {
        Color c = label->color;
        c.a *= alpha;
        const TextBox box = TextLayout::labelBox(*label, frameHere, engine.application().screenHeight);
        // The text of a masking object is clipped by its own mask, since the push batch comes
        // before it and has already raised the stencil there.
        text(label, frame, label->text, label->font, box, r, label->alignment, c, mask ? stencil + 1 : stencil);
    }
    // If there is a mask, its push batch sits exactly at this index: batchFor never joins a push
    // to an earlier batch, and the text is added after it.
    const std::size_t maskBatch = firstBatch;
    const int maskVertices = static_cast<int>(vertices.size()) - firstVertex;

    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.child(i);
        if (child.activeInHierarchy())
            collectUi(child, childFrame(child, frameHere), alpha, mask ? stencil + 1 : stencil, frame);
    }

    // Must come after the children, which need the marks. For a mask inside another, the push
    // raises 1 to 2, the children test for 2, and the pop tests for 2 and lowers it to 1, so that
    // later siblings are clipped by the outer mask alone.
    if (mask && maskVertices > 0) {
        // Unmark what the mask marked: the same shapes again, decrementing.
        const UiBatch push = batches[maskBatch];
        UiBatch pop = push;
        pop.first = static_cast<int>(vertices.size());
        pop.stencil = StencilOp::Pop;
        pop.stencilRef = stencil + 1;
        // The shapes are drawn a second time only for the stencil. With colour writes on, a
        // visible mask picture would cover the children.
        pop.colorWrite = false;
        vertices.reserve(vertices.size() + static_cast<std::size_t>(push.count));
        for (int v = 0; v < push.count; ++v)
            vertices.push_back(vertices[static_cast<std::size_t>(push.first) + static_cast<std::size_t>(v)]);
        batches.push_back(std::move(pop));
    }
}

void Graphics::Impl::collectPlaceholderLabels(CameraItem& item, std::int64_t frame) {
    const Camera& c = *item.camera;
    item.labels.firstBatch = static_cast<int>(batches.size());
    for (const SceneItem& s : items) {
        if (!s.label) continue;
        // The anchor is a point at height 1.15 in the model's own space, so it follows the
        // object's position, rotation and scale.
        const Vector3 top = s.model.multiplyPoint3x4({0, 1.15f, 0});
        const Vector3 at = c.worldToScreenPoint(top);
        // Labels at or beyond the near and far planes are dropped, which also leaves out objects
        // behind the camera.
        if (at.z <= c.nearClipPlane || at.z >= c.farClipPlane) continue;
        const float w = 400, h = static_cast<float>(settings.placeholderLabelSize) * 2;
        const TextBox box{w, h, settings.placeholderLabelSize, settings.placeholderLabelSize};
        // The box is centred on the projected point and stands on it: for a point at x 500 it
        // spans 300 to 700. The label's address is the cache key, so a moving object does not
        // cause a new layout.
        text(s.label, frame, *s.label, "DejaVuSans", box, {at.x - w / 2, at.y, w, h}, TextAnchor::LowerCenter,
             Color::white(), 0);
    }
    item.labels.lastBatch = static_cast<int>(batches.size());
}

// Runs after the placeholders' labels in the shared lists and fills them in drawing order:
// canvases from the lowest sorting order up, then the immediate-mode calls over them.
void Graphics::Impl::collectOverlay(std::int64_t frame) {
    const Application& app = engine.application();
    overlay.firstBatch = static_cast<int>(batches.size());
    forEachRoot([&](GameObject& root) { collectCanvases(root); });
    insertionSort(canvases, [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each root canvas starts with full alpha and no mask above it.
    for (const auto& [order, canvas] : canvases)
        collectUi(canvas->gameObject(), rectFrame(canvas->gameObject()), 1, 0, frame);

    if (const Gui* gui = engine.findService<Gui>()) {
        guiOrder.clear();
        // Pointers are sorted, not the calls themselves, so the order kept by Gui is untouched.
        // They must stay valid until the loop below ends.
        for (const GuiDraw& d : gui->draws()) guiOrder.push_back(&d);
        insertionSort(guiOrder, [](const GuiDraw* a, const GuiDraw* b) { return a->depth > b->depth; });
        const float screenH = static_cast<float>(app.screenHeight);
        for (const GuiDraw* d : guiOrder) {
            // Gui rectangles are measured from the top of the screen, the vertices from the
            // bottom. On a screen 600 high, y 10 with height 20 becomes 570.
            const Rect r{d->rect.x, screenH - d->rect.y - d->rect.height, d->rect.width, d->rect.height};
            if (d->kind == GuiDraw::Kind::Texture && d->texture) {
                UiBatch& batch = batchFor(Source::Texture, &d->texture, nullptr, 0, StencilOp::Test, true);
                quad(batch, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, Color::white());
            } else if (d->kind == GuiDraw::Kind::Label) {
                static const std::string defaultFont = "DejaVuSans";
                const GuiStyle* style = d->style ? &*d->style : nullptr;
                const std::string& font = style && !style->font.empty() ? style->font : defaultFont;
                int size = style && style->fontSize > 0 ? style->fontSize : 14;
                Color color = style ? style->color : Color::white();
                const std::string* shown = &d->text;
                // Text without a '<' skips the stripping. Otherwise a size or colour found in the
                // markup replaces the style's. `plainText` is one buffer shared by the labels, so
                // `shown` must be used before the next label is stripped.
                if ((!style || style->richText) && d->text.find('<') != std::string::npos) {
                    stripRichText(d->text, plainText);
                    if (plainText.size > 0) size = plainText.size;
                    if (plainText.hasColor) color = plainText.color;
                    shown = &plainText.text;
                }
                const TextBox box{r.width, r.height, size, legibleMinimum(app.screenHeight)};
                text(d, frame, *shown, font, box, r, style ? style->alignment : TextAnchor::UpperLeft, color, 0);
            }
        }
    }
    overlay.lastBatch = static_cast<int>(batches.size());
}

// The text atlas when it gained glyphs, and this frame's vertices.
void Graphics::Impl::uploadInterface() {
    if (atlas && atlas->revision() != atlasUploaded) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The atlas has one byte per pixel and its rows follow each other without padding; the
        // default alignment of 4 would misread rows whose length is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->size(), atlas->size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas->pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasUploaded = atlas->revision();
    }
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    if (bytes > uiVboSize) {
        // Grows to at least double, so that a slowly growing interface does not reallocate every
        // frame: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000. The
        // buffer never shrinks here.
        uiVboSize = std::max(bytes, uiVboSize * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboSize), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Draws the batches from firstBatch up to, not including, lastBatch, into the target bound by the
// caller. Blending and colour writes are expected to be on at entry, as the tracking variables
// below assume; both are put back on at the end.
void Graphics::Impl::drawUi(const UiPass& pass, int targetWidth, int targetHeight) {
    if (pass.firstBatch == pass.lastBatch) return;
    glUseProgram(uiProgram);
    glUniform2f(uiTargetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    GLuint using_ = uiProgram;
    bool blending = true, solidSized = false;
    glBindVertexArray(uiVao);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    // What is set already, so that a run of like batches changes no state between draws.
    GLuint bound = 0;
    // -1 is a value no batch asks for, so the first batch that needs a setting always makes the
    // call.
    int coverage = -1, maskMode = -1, stencilOn = -1, stencilRef = -1;
    StencilOp stencilOp = StencilOp::Test;
    bool colorWrite = true;
    for (int i = pass.firstBatch; i < pass.lastBatch; ++i) {
        const UiBatch& b = batches[static_cast<std::size_t>(i)];
        if (b.count == 0) continue;
        const bool solid = b.source == Source::Solid || b.source == Source::OpaqueSolid;
        if (const GLuint p = solid ? uiSolidProgram : uiProgram; p != using_) glUseProgram(using_ = p);
        // Uniforms belong to a program, so the solid one needs the target size as well; it is set
        // once per pass, and only when a solid batch occurs.
        if (solid && !solidSized) {
            glUniform2f(uiSolidTargetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
            solidSized = true;
        }
        if (const bool blend = b.source != Source::OpaqueSolid; blend != blending) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        // The uniforms set in this block belong to uiProgram, which the switch above has made
        // current for batches that are not solid. Solid batches bind no texture.
        if (!solid) {
            GLuint id = atlasTexture;
            if (b.source == Source::Texture)
                id = textureId(b.texture);
            else if (b.source == Source::RenderTexture)
                id = b.renderTexture ? target(b.renderTexture).color : white;
            if (id == 0) continue;
            if (id != bound) glBindTexture(GL_TEXTURE_2D, bound = id);
            if (const int c = b.source == Source::Atlas; c != coverage) glUniform1i(uiCoverage, coverage = c);
            if (const int m = b.stencil != StencilOp::Test; m != maskMode) glUniform1i(uiMask, maskMode = m);
        }
        // Outside every mask the stencil is 0 and nothing marks it: no test is needed there.
        const int stencil = b.stencil != StencilOp::Test || b.stencilRef != 0;
        if (stencil != stencilOn) {
            if (stencil)
                glEnable(GL_STENCIL_TEST);
            else
                glDisable(GL_STENCIL_TEST);
            stencilOn = stencil;
        }
        // The stencil function and operation stay set while the test is switched off, so the
        // remembered values still hold after a run of unmasked batches.
        if (stencil && (b.stencilRef != stencilRef || b.stencil != stencilOp)) {
            // A push raises only pixels already at its own level, so a nested mask marks just the
            // part inside the outer one. A pixel covered twice by one push is raised once, because
            // after the first time it no longer equals the reference.
            glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP,
                        b.stencil == StencilOp::Push      ? GL_INCR
                            : b.stencil == StencilOp::Pop ? GL_DECR
                                                          : GL_KEEP);
            stencilRef = b.stencilRef;
            stencilOp = b.stencil;
        }
        if (b.colorWrite != colorWrite) {
            const GLboolean write = b.colorWrite ? GL_TRUE : GL_FALSE;
            glColorMask(write, write, write, write);
            colorWrite = b.colorWrite;
        }
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // The colour mask also applies to glClear, so leaving it off after a pop would keep a later
    // clear from writing colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
}

}  // namespace engine
