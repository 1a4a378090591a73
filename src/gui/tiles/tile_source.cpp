/*
 * Both ways of fetching answer Failed unless a source overrides the one it uses.
 */
#include "tiles/tile_source.h"

namespace velomar {

TTileRead TTileSource::Read(const TTileId&, QByteArray&) { return TTileRead::Failed; }

void TTileSource::Start(const TTileId&, TDone done) { done(TTileRead::Failed, {}); }

}  // namespace velomar
