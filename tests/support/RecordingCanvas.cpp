#include "support/RecordingCanvas.h"

#include "display/ModeManager.h"

void RecordingCanvas::setClient(ModeManager* client) {
    client_ = client;
}

void RecordingCanvas::render() {
    record("render");
    if (client_)
        client_->draw(this);
}

void RecordingCanvas::setProjectionMode(int displayMode) {
    record("setProjectionMode " + std::to_string(displayMode));
}

void RecordingCanvas::setYUp() {
    record("setYUp");
}

void RecordingCanvas::setYDown() {
    record("setYDown");
}

void RecordingCanvas::setDisplayProjection() {
    record("setDisplayProjection");
}

void RecordingCanvas::setBackgroundColor(const Color& color) {
    background_ = color;
    record("setBackgroundColor");
}

void RecordingCanvas::clear() {
    record("clear");
}

bool RecordingCanvas::findImageTexture(int layer, int id, TextureRecord& record) {
    const auto& cache = caches_.at(layer);
    auto found = cache.find(id);
    if (found == cache.end())
        return false;
    record = found->second;
    return true;
}

int RecordingCanvas::createImageTexture(int layer, int id, int width, int height,
                                        const float* texels) {
    const int name = ++lastTexture_;
    caches_.at(layer)[id] = TextureRecord{name, width, height, width, height};
    texels_[name].assign(texels, texels + static_cast<size_t>(width) * height * 4);
    record("createImageTexture " + std::to_string(layer) + " " + std::to_string(id) + " " +
           std::to_string(width) + "x" + std::to_string(height));
    return name;
}

void RecordingCanvas::deleteImageTexture(int layer, int id) {
    caches_.at(layer).erase(id);
    record("deleteImageTexture " + std::to_string(layer) + " " + std::to_string(id));
}

void RecordingCanvas::clearImageTextures(int layer) {
    caches_.at(layer).clear();
    record("clearImageTextures " + std::to_string(layer));
}

void RecordingCanvas::drawLabel(const std::string& text, float, float, float, float) {
    record("drawLabel " + text);
}

void RecordingCanvas::setHandCursor() {
    record("setHandCursor");
}

void RecordingCanvas::setArrowCursor() {
    record("setArrowCursor");
}

void RecordingCanvas::setStatusText(const std::string& text, int field) {
    record("setStatusText " + std::to_string(field) + " " + text);
}

std::vector<int> RecordingCanvas::textureIds(int layer) const {
    std::vector<int> ids;
    for (const auto& entry : caches_.at(layer))
        ids.push_back(entry.first);
    return ids;
}
