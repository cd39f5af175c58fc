#include "StandinCore.h"
#include "StandinStore.h"

namespace Moxary::Standin {

void StandinCore::installStyleRoutes()
{
}

} // namespace Moxary::Standin
