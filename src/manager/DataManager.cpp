#include "manager/DataManager.h"

#include <algorithm>

#include "basic/ClusterHierarchy.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/DimensionSimilarity.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "basic/FileDataSource.h"
#include "basic/FileKind.h"
#include "basic/LabelRecord.h"
#include "basic/PathText.h"
#include "basic/ReadFailure.h"
#include "basic/SideFilePlace.h"
#include "database/ConnectionPrompt.h"
#include "database/ConnectionText.h"
#include "database/DatabaseDataSource.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetImporter.h"
#include "database/SqliteFile.h"
#include "layout/PresenceSets.h"
#include "manager/DatasetObserver.h"
#include "manager/QuerySettingsScope.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A regular file that opens for reading; no other kind of file is opened.
bool canRead(const std::string& path) {
    return NonRegularFileKind(path).empty() &&
           static_cast<bool>(std::ifstream(path, std::ios::binary));
}

// Why a file that does not open for reading does not: "does not exist", "is a folder",
// "cannot be read".
std::string WhyUnreadable(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "does not exist";
    const std::string kind = NonRegularFileKind(path);
    if (!kind.empty())
        return "is " + kind;
    return "cannot be read";
}

} // namespace

DataManager::DataManager() = default;

DataManager::~DataManager() {
    freeDataset();
}

bool DataManager::setUseDatabase(bool on) {
    if (on == usesDatabase())
        return true;
    if (on) {
        auto database = std::make_unique<DatabaseFacade>();
        if (!database->isConnected() && !PromptForConnection(*database))
            return false;
        database_ = std::move(database);
        return true;
    }
    reset();
    database_.reset();
    return true;
}

void DataManager::freeDataset() {
    ++datasetRevision_;
    itemNames_.clear();
    itemNamesRead_ = false;
    itemNamesAwaitWindow_ = false;
    itemNamesFailure_.clear();
    // Frees the old dataset's columns and bins at once; their keys already tell them apart.
    sourceCache_.clear();
    itemPresence_.reset();
    reader_.reset();
    hierarchy_.reset();
    currentDimensions_ = nullptr;
    selectedDimensions_.reset();
    if (allDimensions_)
        allDimensions_->deleteDimensions();
    allDimensions_.reset();
}

void DataManager::reset() {
    settings_.reset();
    sourceStamp_.reset();
    importedInOpen_ = false;
    dimensionsOnGridTold_ = false;
    const bool hadDimensions = allDimensions_ != nullptr;
    freeDataset();
    dimensionPositions_.clear();
    itemPositions_.clear();
    basePath_.clear();
    // The folder of one dataset's images is not another's.
    imageFolder_.clear();
    dimensionSelection_.clear();
    itemSelection_.clear();
    varView_.startDataset();
    // The glyph style is kept from dataset to dataset, and so the layout of its items with it.
    setGlyphStyle(varView_.glyphStyle());
    imageView_.startDataset();
    clearLayoutsAndSelections();
    // Told last, so that the observer finds the manager empty.
    if (hadDimensions && observer_)
        observer_->notifyDatasetReset();
}

bool DataManager::openDataset(const std::string& path) {
    reset();
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        ReportFailure(path +
                      " has no extension to tell what kind of file it is (.okc, .db or .cg).");
        return false;
    }
    const std::string kind = NonRegularFileKind(path);
    if (!kind.empty()) {
        ReportFailure(path + " is " + kind + ", not a dataset file.");
        return false;
    }
    if (!openByExtension(path)) {
        reset();
        return false;
    }
    basePath_ = path.substr(0, dot);
    dropStaleSideFiles(!importedInOpen_);
    setSelectedOnly(false);
    const Dimension* date = findFirstDateDimension();
    settings_.setTimeDimension(date ? date->id() : -1);
    settings_.setTotalCount(header_.itemCount);
    if (itemNamesAwaitWindow_) { // the names the open read are of the window it drew
        itemNamesKey_ = currentItemNamesKey();
        itemNamesAwaitWindow_ = false;
    }
    return true;
}

bool DataManager::openByExtension(std::string path) {
    std::string extension = path.substr(path.rfind('.') + 1);
    // A connection lost since the last open is made again first.
    const bool readsDatabase = extension == "okc" || extension == "db";
    if (usesDatabase() && readsDatabase && !EnsureConnected(*database_))
        continueWithoutDatabase();
    if (usesDatabase() && readsDatabase) {
        // In the database a flat file stands for its description, and a description for
        // the one found for the dataset, which may be one the cache keeps for it.
        const std::string flatPath = extension == "okc" ? path : PathWithExtension(path, "okc");
        FailureCollector why;
        if (openInDatabase(flatPath))
            return true;
        std::string words;
        const std::string damaged = DamagedSqliteFile(*database_, words);
        if (damaged.empty())
            return false;
        // Every open would fail on it: the run goes on in file mode, said once.
        why.clear();
        reader_.reset(); // it reads through the connection
        database_.reset();
        ReportFailure("The database file " + damaged + " is damaged (" + words +
                      "): the program goes on without the database, and datasets are read "
                      "from their files. Move the file aside, and a new one is made at the "
                      "next start.");
        if (!canRead(flatPath)) {
            ReportFailure(flatPath + " " + WhyUnreadable(flatPath) + ".");
            return false;
        }
        return loadFlat(flatPath);
    }
    if (extension == "db") {
        // Without the database a description stands for its flat twin.
        const std::string flatPath = PathWithExtension(path, "okc");
        if (!canRead(flatPath)) {
            ReportFailure(path + ": without the database a description opens its flat file " +
                          flatPath + ", which " + WhyUnreadable(flatPath) + ".");
            return false;
        }
        path = flatPath;
        extension = "okc";
    }
    if (extension == "okc")
        return loadFlat(path);
    if (extension == "cg") {
        if (!canRead(path)) {
            ReportFailure(path + " " + WhyUnreadable(path) + ".");
            return false;
        }
        // The tree of the items' clusters comes with the items of its flat file, which the
        // views draw.
        const std::string flatPath = PathWithExtension(path, "okc");
        if (!canRead(flatPath)) {
            ReportFailure(path + ": a cluster file opens with the items of its flat file " +
                          flatPath + ", which " + WhyUnreadable(flatPath) + ".");
            return false;
        }
        return openByExtension(flatPath) && loadClusterTree(path);
    }
    ReportFailure(path + ": files of the kind ." + extension +
                  " do not open; a dataset is a flat file (.okc), its description (.db) or its "
                  "cluster file (.cg).");
    return false;
}

bool DataManager::loadFlat(const std::string& path) {
    // Stamped before it is read: a change while it is read shows at the next open.
    sourceStamp_ = SourceStamp::of(path);
    reader_ = std::make_unique<FileDataSource>();
    return load(path);
}

bool DataManager::load(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string kind = NonRegularFileKind(path);
    std::ifstream in(path, std::ios::binary);
    if (!kind.empty() || !in) {
        ReportFailure(path + " " + WhyUnreadable(path) + ".");
        return false;
    }
    ReadingFile reading(name);
    if (!readHeader(in))
        return false;
    return reader_->load(in, allDimensions_.get(), header_.itemCount, header_.hasNames);
}

bool DataManager::loadText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    ReadingFile reading(name);
    if (!readHeader(in))
        return false;
    return reader_->load(in, allDimensions_.get(), header_.itemCount, header_.hasNames);
}

void DataManager::continueWithoutDatabase() {
    database_.reset();
    ReportFailure("The program goes on without the database: datasets are read from their files.");
}

bool DataManager::openInDatabase(const std::string& flatPath) {
    const SideFilePlace place = SideFilePlace::forDataset(flatPath);
    const SideFilePlace::Found description = place.look(".db");
    const std::string inSource =
        " in the data source " + WithoutPassword(database_->settings().dataSourceName);
    // Why the flat file is imported again; empty for a first import.
    std::string why;
    if (description.state == SideFilePlace::Found::Unreadable) {
        why = description.where + " " + description.problem;
    } else if (description.state == SideFilePlace::Found::Read) {
        if (!MadeFromCurrent(description.record, description.modifiedNs,
                             SourceStamp::of(flatPath))) {
            why = flatPath + " changed since it was imported";
        } else {
            std::string problem;
            const DescribedTable found = loadDescribedTable(place, problem);
            if (found == DescribedTable::Opened)
                return true;
            // Only what the database said leads to a new import: a check that failed (a lock,
            // a lost connection) tells nothing of the table.
            if (found == DescribedTable::Unknown) {
                ReportFailure(description.where + ": " + problem + inSource +
                              ", so the table it names could not be checked; nothing is "
                              "imported again.");
                return false;
            }
            why = found == DescribedTable::Unreadable
                      ? description.where + " " + problem
                      : description.where + ": " + problem + inSource;
        }
    }
    if (!canRead(flatPath)) {
        const std::string whyNot = WhyUnreadable(flatPath);
        ReportFailure((why.empty() ? "There is no description of the dataset" : why) +
                      (whyNot == "does not exist" ? ", and there is no " + flatPath + " to import"
                                                  : ", and its flat file " + flatPath + " " +
                                                        whyNot + ", which is not imported") +
                      (why.empty() ? "." : " again."));
        return false;
    }
    if (!why.empty())
        ReportFailure(why + ": " + flatPath + " is imported again, in place of its table.");
    // The import replaces the dataset's table and writes the description where the old one
    // cannot be replaced.
    importedInOpen_ = true;
    DatasetImporter importer;
    if (!importer.import(*database_, flatPath, cooccurrence_))
        return importer.refusedAsTooWide() && loadFlatInstead(flatPath);
    std::string problem;
    ImportedRows imported = importer.takeRows();
    if (loadDescribedTable(place, problem, &imported) == DescribedTable::Opened)
        return true;
    ReportFailure(importer.descriptionPath() + ": " + problem + " after a new import.");
    return false;
}

DataManager::DescribedTable DataManager::loadDescribedTable(const SideFilePlace& place,
                                                            std::string& problem,
                                                            ImportedRows* imported) {
    const SideFilePlace::Found description = place.read(".db");
    auto source = std::make_unique<DatabaseDataSource>(*database_);
    DatabaseDataSource& described = *source;
    reader_ = std::move(source);
    if (description.state != SideFilePlace::Found::Read ||
        !loadText(description.text,
                  std::filesystem::path(place.besidePath(".db")).filename().string())) {
        problem = "cannot be read as a dataset description that names its table";
        return DescribedTable::Unreadable;
    }
    // The side files are made from what the table holds: the flat file as it was imported.
    sourceStamp_ = description.record
                       ? description.record
                       : SourceStamp::of(PathWithExtension(place.besidePath(".db"), "okc"));
    const DatabaseDataSource::TableCheck check = described.checkTable();
    problem = check.problem;
    switch (check.outcome) {
    case DatabaseDataSource::TableCheck::Described:
        break;
    case DatabaseDataSource::TableCheck::Unknown:
        return DescribedTable::Unknown;
    default:
        return DescribedTable::NotThere;
    }
    std::vector<Dimension*> nominal;
    for (int i = 0; i < allDimensions_->count(); ++i)
        if (allDimensions_->at(i)->type() == Dimension::NominalType)
            nominal.push_back(allDimensions_->at(i));
    // The names and the columns of every row come with the counts' scan, or with the import
    // that just wrote them: the image control frame asks for the names as the dataset opens
    // and the first VaR frame for every column; a sample's are read when asked for.
    DatabaseDataSource::NameReceiver names;
    if (!samplesItems())
        names = [this](int id, std::string_view name) { itemNames_.add(id, name); };
    itemNames_.clear();
    const bool namesRead = imported && described.takeImported(std::move(*imported), nominal, names)
                               ? static_cast<bool>(names)
                               : described.countValues(nominal, names, !samplesItems());
    if (namesRead) {
        itemNames_.finish();
        itemNamesRead_ = !itemNames_.empty();
        itemNamesFailure_.clear();
        itemNamesAwaitWindow_ = true;
        ++itemNamesRevision_;
    } else {
        itemNames_.clear();
    }
    return DescribedTable::Opened;
}

bool DataManager::loadFlatInstead(const std::string& flatPath) {
    ReportFailure(flatPath + " is opened from the file, without the database.");
    return loadFlat(flatPath);
}

bool DataManager::readHeader(std::istream& in) {
    if (!ReadOkcHeader(in, header_))
        return false;
    if (header_.hasNames)
        setImageFolder(header_.imageFolder);
    itemCount_ = header_.itemCount;
    auto dimensions = std::make_unique<DimensionSet>();
    const bool read = dimensions->read(in, header_.dimensionCount);
    if (allDimensions_)
        allDimensions_->deleteDimensions();
    allDimensions_ = read ? std::move(dimensions) : nullptr;
    if (!read) {
        selectedDimensions_.reset();
        currentDimensions_ = nullptr;
    }
    return read;
}

bool DataManager::loadClusterTree(const std::string& clusterPath) {
    if (hierarchy_)
        return true;
    if (!allDimensions_) {
        const std::string flatPath = PathWithExtension(clusterPath, "okc");
        std::ifstream flat(flatPath, std::ios::binary);
        if (!flat) {
            ReportFailure(clusterPath +
                          ": a cluster file opens with the dimensions of its flat file " +
                          flatPath + ", which " + WhyUnreadable(flatPath) + ".");
            return false;
        }
        const ReadingFile reading(std::filesystem::path(flatPath).filename().string());
        if (!readHeader(flat))
            return false;
    }
    return canRead(clusterPath) && readClusterFile(clusterPath);
}

bool DataManager::readClusterFile(const std::string& clusterPath) {
    auto hierarchy = std::make_unique<ClusterHierarchy>();
    if (!hierarchy->load(clusterPath, allDimensions_.get()))
        return false;
    hierarchy_ = std::move(hierarchy);
    return true;
}

void DataManager::setCurrentDimensions(DimensionSet* dimensions) {
    currentDimensions_ = dimensions;
    if (observer_)
        observer_->notifyDimensionsChanged();
}

void DataManager::setSelectedOnly(bool on) {
    selectedOnly_ = on;
    setCurrentDimensions(on ? selectedDimensions_.get() : allDimensions_.get());
}

Dimension* DataManager::dimensionById(int id) const {
    return allDimensions_ ? allDimensions_->findById(id) : nullptr;
}

Dimension* DataManager::findFirstDateDimension() const {
    for (int i = 0; allDimensions_ && i < allDimensions_->count(); ++i) {
        if (allDimensions_->at(i)->type() == Dimension::DateType)
            return allDimensions_->at(i);
    }
    return nullptr;
}

void DataManager::setImageFolder(const std::string& folder) {
    imageFolder_ = folder;
    if (!imageFolder_.empty() && (imageFolder_.back() == '/' || imageFolder_.back() == '\\'))
        imageFolder_.pop_back();
}

// Folders and names stored in files may use either separator. A relative folder is taken
// from the dataset's own folder, so that a dataset and its images can move together.
std::string DataManager::pathInImageFolder(const std::string& fileName) const {
    auto withSlashes = [](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    };
    const std::string name = withSlashes(fileName);
    if (imageFolder_.empty())
        return name;
    std::string folder = withSlashes(imageFolder_);
    const std::size_t datasetFolderEnd = basePath_.find_last_of('/');
    if (folder.front() != '/' && datasetFolderEnd != std::string::npos)
        folder = basePath_.substr(0, datasetFolderEnd + 1) + folder;
    return folder + "/" + name;
}

std::string DataManager::imagePath(int item) {
    const std::string name = itemName(item);
    return name.empty() ? std::string() : pathInImageFolder(name);
}

bool DataManager::ItemNamesKey::operator==(const ItemNamesKey& other) const {
    return datasetRevision == other.datasetRevision && sampling == other.sampling &&
           sampleSize == other.sampleSize && windowLow == other.windowLow &&
           windowHigh == other.windowHigh;
}

bool DataManager::samplesItems() const {
    return settings_.samplingOn() && settings_.sampleSize() < itemCount_;
}

DataManager::ItemNamesKey DataManager::currentItemNamesKey() const {
    return ItemNamesKey{datasetRevision_, settings_.samplingOn(), settings_.sampleSize(),
                        settings_.windowLow(), settings_.windowHigh()};
}

const ItemNames& DataManager::itemNames() {
    const ItemNamesKey key = currentItemNamesKey();
    if (itemNamesRead_ && !itemNamesAwaitWindow_ && key == itemNamesKey_)
        return itemNames_;
    itemNames_.clear();
    ++itemNamesRevision_;
    {
        // The reasons go on to the command that asked, if one did, and stay for the displays.
        FailureCollector why;
        const std::unique_ptr<RecordIterator<LabelRecord>> names = createItemNameIterator();
        while (const LabelRecord* label = names->next()) {
            itemNames_.add(label->id(), label->text());
            reportNamesRead(itemNames_.size());
        }
        itemNamesFailure_ = why.text();
    }
    itemNames_.finish();
    itemNamesRead_ = !itemNames_.empty();
    itemNamesKey_ = key;
    return itemNames_;
}

// A million names take seconds from the database: the progress dialog, when one is up, says so.
void DataManager::reportNamesRead(std::size_t count) const {
    constexpr std::size_t kNamesPerReport = 1 << 16;
    if (count % kNamesPerReport == 0 && itemCount_ > 0)
        UpdateProgress(static_cast<int>(std::min<std::size_t>(100, count * 100 / itemCount_)),
                       "Reading the item names");
}

std::string DataManager::itemName(int item) {
    const ItemNames& names = itemNames();
    const std::size_t row = names.rowOfId(item);
    return row == ItemNames::npos ? std::string() : std::string(names.name(row));
}

// Without a database no import writes the .cov: the same table is made here from every item of
// the flat file, with the similarity kind the import would use.
bool DataManager::writeDistanceFileFromItems() {
    QuerySettingsScope scope(settings_);
    scope.allItems();
    const std::unique_ptr<DimensionSimilarity> similarity =
        similarityFromItems(allDimensions_.get());
    if (!similarity)
        return false;
    writeSideFile(".cov", similarity->covText());
    return true;
}

bool DataManager::readSideFile(const std::string& extension, std::string& text) const {
    SideFilePlace::Found found = SideFilePlace(basePath_).read(extension);
    if (found.state != SideFilePlace::Found::Read ||
        !MadeFromCurrent(found.record, found.modifiedNs, sourceStamp_))
        return false;
    text = std::move(found.text);
    return true;
}

std::string DataManager::sideFileOnDisk(const std::string& extension) const {
    const SideFilePlace::Found found = SideFilePlace(basePath_).look(extension);
    const bool fresh = found.state == SideFilePlace::Found::Read && found.modifiedNs &&
                       MadeFromCurrent(found.record, found.modifiedNs, sourceStamp_);
    return fresh ? found.where : std::string();
}

void DataManager::writeSideFile(const std::string& extension, const std::string& text) const {
    std::string content = text;
    if (sourceStamp_) {
        if (!content.empty() && content.back() != '\n')
            content += '\n';
        content += sourceStamp_->recordLine();
    }
    SideFilePlace(basePath_).write(extension, content);
}

void DataManager::dropStaleSideFiles(bool tell) const {
    const SideFilePlace place(basePath_);
    std::string stale;
    for (const char* extension : {".cov", ".pos", ".tre", ".dims.cg", ".ios", ".iov"}) {
        const SideFilePlace::Found found = place.look(extension);
        if (found.state != SideFilePlace::Found::Read ||
            MadeFromCurrent(found.record, found.modifiedNs, sourceStamp_))
            continue;
        place.remove(extension);
        stale += std::string(stale.empty() ? "" : ", ") + extension;
    }
    if (tell && !stale.empty())
        ReportFailure(basePath_ + ".okc changed since its side files (" + stale +
                      ") were made: they are made again from it as they are needed.");
}
