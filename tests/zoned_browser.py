"""Headless Chromium for the browser tests, through WebDriver, with its clock
in a time zone of the test's choosing: the page shows the log's own clock,
whatever zone the person reading it is in, and a browser left at the test
host's UTC would never show a page that reads the browser's zone instead.
CTest names the zone in QV_BROWSER_ZONE; a test run by hand takes UTC."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def zone():
    return os.environ.get("QV_BROWSER_ZONE", "UTC")


def chromium(profile):
    """Chromium with its profile in the folder profile, its clock in the test's zone."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1300,1200", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # The browser takes its zone from TZ, as it does on a person's Linux desktop; its driver starts it.
    service = Service("/usr/bin/chromedriver", env=dict(os.environ, TZ=zone()))
    return webdriver.Chrome(service=service, options=options)


def zone_of(driver):
    """The zone the page's script finds itself in, and its offset from UTC in minutes on 2026-12-16."""
    return driver.execute_script("return [Intl.DateTimeFormat().resolvedOptions().timeZone,"
                                 " -new Date(Date.UTC(2026, 11, 16)).getTimezoneOffset()];")
