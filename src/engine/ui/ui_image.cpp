#include "platform/ui_image.h"

namespace gw {

void UIImage::Describe(TypeBuilder<UIImage>& t) {
    t.Traced();  // tints show in run traces
    t.Field("sprite", &UIImage::sprite);
    t.Field("color", &UIImage::color);
    t.Field("rect", &UIImage::rect);
}

}  // namespace gw
