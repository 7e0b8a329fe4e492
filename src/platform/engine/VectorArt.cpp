#include "platform/engine/VectorArt.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/SharedLibrary.h"
#include "platform/engine/SvgTags.h"

bool VectorArt::drawPictures = false;

namespace {

// The functions of librsvg, and of cairo and glib below it, that the art needs.
struct Rsvg {
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSize = nullptr;
    decltype(&rsvg_handle_get_geometry_for_layer) layerGeometry = nullptr;
    decltype(&rsvg_handle_render_layer) renderLayer = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create) surfaceCreate = nullptr;
    decltype(&cairo_image_surface_get_data) surfaceData = nullptr;
    decltype(&cairo_image_surface_get_stride) surfaceStride = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_scale) scale = nullptr;
    decltype(&cairo_translate) translate = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    std::string error;  // why the library is not there; then the functions are not either
};

// Opened when the first art is read: a game that shows no room never maps librsvg and its
// libraries (cairo, pango, libxml2 and more, some megabytes). Never destroyed: art kept in
// statics lets go of its handle with it at exit.
const Rsvg& RsvgLibrary() {
    static const Rsvg& loaded = *new Rsvg([] {
        Rsvg f;
        SharedLibrary library("librsvg-2.so.2");
        library.Find(f.newFromData, "rsvg_handle_new_from_data");
        library.Find(f.intrinsicSize, "rsvg_handle_get_intrinsic_size_in_pixels");
        library.Find(f.layerGeometry, "rsvg_handle_get_geometry_for_layer");
        library.Find(f.renderLayer, "rsvg_handle_render_layer");
        library.Find(f.unref, "g_object_unref");
        library.Find(f.errorFree, "g_error_free");
        library.Find(f.surfaceCreate, "cairo_image_surface_create");
        library.Find(f.surfaceData, "cairo_image_surface_get_data");
        library.Find(f.surfaceStride, "cairo_image_surface_get_stride");
        library.Find(f.surfaceFlush, "cairo_surface_flush");
        library.Find(f.surfaceDestroy, "cairo_surface_destroy");
        library.Find(f.create, "cairo_create");
        library.Find(f.scale, "cairo_scale");
        library.Find(f.translate, "cairo_translate");
        library.Find(f.destroy, "cairo_destroy");
        return library.ok() ? f : Rsvg{.error = library.why()};
    }());
    return loaded;
}

RsvgHandle* Handle(void* h) {
    return static_cast<RsvgHandle*>(h);
}

}  // namespace

VectorArt::~VectorArt() {
    if (handle) RsvgLibrary().unref(handle);
}

bool VectorArt::Read(const std::string& text, std::string& error) {
    const Rsvg& rsvg = RsvgLibrary();
    if (!rsvg.newFromData) {
        error = "SVG cannot be read: " + rsvg.error;
        return false;
    }
    GError* failure = nullptr;
    RsvgHandle* h = rsvg.newFromData(reinterpret_cast<const guint8*>(text.data()), text.size(), &failure);
    if (!h) {
        error = failure ? failure->message : "not SVG";
        if (failure) rsvg.errorFree(failure);
        return false;
    }
    handle = h;
    gdouble width = 0, height = 0;
    if (!rsvg.intrinsicSize(h, &width, &height) || width <= 0 || height <= 0) {
        error = "the document has no size";
        return false;
    }
    documentSize = {static_cast<float>(width), static_cast<float>(height)};
    const RsvgRectangle page{0, 0, width, height};

    // Nesting of the elements that have ids; an element without one passes its children up.
    std::vector<int> open;  // per open tag: index of its element, or -1
    int defs = 0;           // depth inside <defs>
    for (const SvgTag& tag : ReadSvgTags(text)) {
        if (tag.closing) {
            if (!open.empty()) open.pop_back();
            if (tag.name == "defs" && defs > 0) --defs;
            continue;
        }
        int index = -1;
        auto id = tag.attributes.find("id");
        if (defs == 0 && id != tag.attributes.end() && !id->second.empty() && tag.name != "svg") {
            Element e;
            e.id = id->second;
            for (auto& [key, value] : tag.attributes)
                if (key.rfind("data-", 0) == 0) e.data[key.substr(5)] = value;
            index = static_cast<int>(all.size());
            all.push_back(std::move(e));
            int parent = -1;
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if (*it >= 0) {
                    parent = *it;
                    break;
                }
            if (parent >= 0)
                all[static_cast<size_t>(parent)].children.push_back(index);
            else
                top.push_back(index);
        }
        if (tag.selfClosing) continue;
        if (tag.name == "defs") ++defs;
        open.push_back(index);
    }

    for (Element& e : all) {
        RsvgRectangle ink{}, logical{};
        std::string layer = "#" + e.id;
        if (!rsvg.layerGeometry(h, layer.c_str(), &page, &ink, &logical, nullptr)) continue;
        const RsvgRectangle& r = ink.width > 0 && ink.height > 0 ? ink : logical;
        e.bounds = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                    static_cast<float>(r.height)};
    }
    return true;
}

const VectorArt::Element* VectorArt::Find(const std::string& id) const {
    for (const Element& e : all)
        if (e.id == id) return &e;
    return nullptr;
}

std::shared_ptr<const Picture> VectorArt::Render(const Element& element, float scale) const {
    const int w = std::max(1, static_cast<int>(std::ceil(element.bounds.width * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(element.bounds.height * scale)));
    if (!drawPictures || !handle || w > 8192 || h > 8192) return std::make_shared<Picture>(1, 1);
    const Rsvg& rsvg = RsvgLibrary();  // there: a handle was made with it
    cairo_surface_t* surface = rsvg.surfaceCreate(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = rsvg.create(surface);
    rsvg.scale(cr, scale, scale);
    rsvg.translate(cr, -element.bounds.x, -element.bounds.y);
    const RsvgRectangle page{0, 0, documentSize.x, documentSize.y};
    std::string layer = "#" + element.id;
    rsvg.renderLayer(Handle(handle), cr, layer.c_str(), &page, nullptr);
    rsvg.destroy(cr);
    rsvg.surfaceFlush(surface);

    // Cairo keeps premultiplied native-endian ARGB; pictures are straight RGBA.
    auto picture = std::make_shared<Picture>(w, h);
    const unsigned char* data = rsvg.surfaceData(surface);
    const int stride = rsvg.surfaceStride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t argb = row[x];
            uint32_t a = argb >> 24;
            if (a == 0) continue;
            auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t r = straight((argb >> 16) & 0xff), g = straight((argb >> 8) & 0xff),
                     b = straight(argb & 0xff);
            picture->at(x, y) = r | (g << 8) | (b << 16) | (a << 24);
        }
    }
    rsvg.surfaceDestroy(surface);
    return picture;
}
