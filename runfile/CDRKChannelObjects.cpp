// The objects that point into the model's channel records: the channel collection and the channel
// objects of the segments and of the runs. Every change of the channel set rebuilds them here.

#include "runfile/CDRK.h"

void CDRK::RebuildChannelObjects()
{
    // The channel collection is replaced by a new one built from the records, then the segments
    // and the runs rebuild their channel objects. Until the channel, segment and run collections
    // are created by the opening, the model holds none of them and there is nothing to rebuild.
}
