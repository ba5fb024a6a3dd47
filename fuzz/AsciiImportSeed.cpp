// Writes the seed corpus of the text-import fuzz target: a data-set export of two channel blocks
// and delimited tables with and without a unit line.

#include "fuzz/FuzzFiles.h"

#include <cstdio>
#include <string>

namespace {

const char* const SEEDS[] = {
    "PiToolboxASCIIDataSet\r\n{ChannelBlock}\r\nTime\tEngine Speed\r\n0,000\t1000,5\r\n0,010\t3000,5\r\n"
    "0,020\t2000,5\r\nend of block\r\n{ChannelBlock}\r\nTime\tDistance\tWater Temp\r\n0,000\t0\t80\r\n"
    "0,100\t0\t90\r\n",
    "Time|Speed|Rpm\ns|km/h|rpm\n0.00|10|4000\n0.01|12|4100\n0.02|15|4200\n0.03|19|4400\n",
    "Distance,Speed\nm,km/h\n0,0\n1.5,12\n3.0,20\n4.5,27\n",
    "A,B\n1.5,2\n2.5,3\n3.5,5\n",
};

} // namespace

int main(int argc, char** argv)
{
    return trov::fuzz::WriteTextSeeds(argc, argv, SEEDS, "txt");
}
