#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/map_labels.h"
#include "report/map_minigames.h"
#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws a bonk contract on the map: where the player carried each target, each bonk where the NPC stood,
// the trash drop points with who went in and when, and where the contract was completed.
class MapContract {
  public:
    MapContract(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels,
                const std::string& player);

    // Whether an NPC's name at the start of its trail would only repeat its bonk's label beside it.
    bool NamesAt(const std::string& npc, Vec3 start) const;

    void Paint();

  private:
    void Carries();
    void Bonks();
    void Drops();
    void Completion();

    cairo_t* cr_;
    const MapView& view_;
    MapLabels& labels_;
    const std::vector<RunTrace::Sample>* playerTrail_ = nullptr;
    ContractStory story_;
};

// The contract's markers centred on (x, y): "bonked" (a target taken up), "eliminated" (bonked on the
// spot), "trashed" (a drop point used), "completed"; "carry" draws a carried stretch's band across.
void ContractMarker(cairo_t* cr, std::string_view kind, double x, double y, double size);
Color CarryColor();

}  // namespace gw
