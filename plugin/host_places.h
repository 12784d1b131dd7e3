#pragma once

// Where the segments of a run stand in the host's files, when an interactive host tells it
// through the channel kPlacesChannelVariable names.

#include "model/segment_places.h"

namespace vettra {

// The places the host wrote; none when it names no channel or the channel cannot be read.
TSegmentPlaces ReadHostPlaces();

}  // namespace vettra
