#pragma once

class MapData;

// Told about each piece the map streamer drops, just before it is released.
// Implementers are engine::Ref objects; the streamer retains them while registered.
class MapDeleteListener {
public:
    virtual ~MapDeleteListener() = default;
    virtual void mapdeleteHandler(MapData* piece) = 0;
};
