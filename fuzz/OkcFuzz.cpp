// The flat dataset file: header, descriptions and range lines, item rows, as the file source
// loads it, as the database import reads its item rows, and as the cluster tree builder
// reads it into a matrix.
#include "DatasetFuzz.h"
#include "FuzzInput.h"

#include "basic/Dimension.h"
#include "basic/FileDataSource.h"
#include "basic/ItemRecord.h"
#include "basic/ItemRowReader.h"
#include "basic/OkcHeader.h"
#include "layout/FlatMatrixFile.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::istringstream in(InputText(data, size));
        OkcHeader header;
        OwnedDimensions dimensions;
        if (ReadOkcHeader(in, header) && dimensions.set.read(in, header.dimensionCount)) {
            FileDataSource source;
            if (source.load(in, &dimensions.set, header.itemCount, header.hasNames)) {
                auto items = source.createItemIterator(&dimensions.set, nullptr, true, false, 0,
                                                       true, false);
                while (!items->isDone())
                    items->next();
                CheckDescriptionRoundTrip(dimensions.set);
            }
        }
    }
    {
        std::istringstream in(InputText(data, size));
        OkcHeader header;
        OwnedDimensions dimensions;
        if (ReadOkcHeader(in, header) && dimensions.set.read(in, header.dimensionCount)) {
            ItemRowReader rows(in, dimensions.set, header.hasNames, header.itemCount);
            while (rows.next())
                for (int i = 0; i < dimensions.set.count(); ++i)
                    dimensions.set.at(i)->normalizeText(rows.value(i));
            CheckDescriptionRoundTrip(dimensions.set);
        }
    }
    FlatMatrixFile matrix(WriteInputFile(data, size, "okc"));
    return 0;
}
