#pragma once

namespace gw {

// What a run's story came to, for the summary line.
struct RunStory {
    int sightings = 0;    // first sightings of an episode (an NPC leaving calm, a watcher's new target)
    int flights = 0;      // NPCs starting to flee
    int hides = 0;        // NPCs running off to hide
    int policeCalls = 0;  // calls made
    float firstCallTime = 0;
    bool policeArrived = false;
    float arrivalTime = 0;
    int notesRead = 0;   // notes whose gallery entry became clickable
    int deaths = 0;      // death sequences started
    int talks = 0;       // flowchart blocks that say something, started
    int entries = 0;     // keypad entries checked
    int accepted = 0;    // of them, the code
    int secrets = 0;     // of them, the secret code
    int sceneLoads = 0;  // scenes loaded after the first, replacing or added
};

}  // namespace gw
